/*
 * Sets up end requests before the application object exists, then runs the start-up.
 */
#include "app/EndOnRequest.h"
#include "app/StartUp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    app::endOnRequest();
    QApplication application(argc, argv);
    return app::runProgram();
}
