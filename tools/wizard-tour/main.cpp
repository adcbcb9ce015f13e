// The program with a guide: the real start-up and wizard, with the pages gone
// through by the guide instead of a person. Pictures go to the folder given.
// "--close-during-conversion" also asks the window to close while the run converts;
// "--end-during-run" asks the program to end (SIGTERM) while the run installs 8.00.02.
#include "WizardTour.h"

#include "app/EndOnRequest.h"
#include "app/StartUp.h"
#include "platform/UserInterface.h"
#include "wizard/FormUpgrade1.h"
#include "wizard/QtUserInterface.h"

#include <QApplication>

#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    app::endOnRequest();
    QApplication application(argc, argv);
    WizardTour::Request request = WizardTour::Request::None;
    if (argc == 3 && std::string(argv[1]) == "--close-during-conversion") {
        request = WizardTour::Request::CloseDuringConversion;
    } else if (argc == 3 && std::string(argv[1]) == "--end-during-run") {
        request = WizardTour::Request::EndDuringRun;
    } else if (argc != 2) {
        std::cerr << "usage: wizard-tour [--close-during-conversion | --end-during-run] PICTURE-FOLDER" << std::endl;
        return 2;
    }
    // Qt's own list holds the arguments whole on Windows too, read from the wide command line.
    const QString pictureFolder = QCoreApplication::arguments().constLast();
    wizard::QtUserInterface userInterface;
    platform::setUserInterface(&userInterface);
    WizardTour tour(pictureFolder, request);
    app::StartUp* running = nullptr;
    app::StartUpSeams seams;
    seams.messageLoop = [&running, &tour] {
        auto* form = dynamic_cast<wizard::TFormUpgrade1*>(running->wizard());
        return form ? tour.run(*form) : 1;
    };
    app::StartUp startUp(seams);
    running = &startUp;
    const int code = startUp.run();
    platform::setUserInterface(nullptr);
    return code;
}
