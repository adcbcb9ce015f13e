/*
 * Reads the command line into a tools::InstallationSpec, hands it to tools::buildInstallation, and
 * prints the resulting layout's environment as shell export lines on standard output. Each option
 * fills one field of the spec. The first bare word without a leading dash becomes the target
 * folder, and any later bare word is refused as unknown. A bad value throws std::runtime_error,
 * which main turns into a message on standard error and exit code 2. A missing folder prints the
 * usage and also exits 2, while --help exits 0.
 */
#include "InstallationBuilder.h"

#include "platform/Console.h"
#include "platform/Text.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The usage goes to standard error, as the progress does, so standard output carries only the
// export lines.
void usage() {
    std::cerr << "usage: make-installation FOLDER [--release 8|7.12] [--schema 8|7.12]\n"
                 "                         [--number-firm N] [--type T]\n"
                 "                         [--stamp V.SP.B] [--stamp-of NAME=V.SP.B] [--omit NAME]\n"
                 "                         [--keys-700] [--trellan PATH] [--scale S]\n"
                 "                         [--formats [NAME.]TABLE=N]\n"
                 "Lays out a complete installation with its registry stores, settings files and\n"
                 "databases in FOLDER, and prints the variables that point a program at it.\n"
                 "--scale S adds generated rows in proportion S (1: about 1.1 GB of databases).\n"
                 "--formats brings a table (of database NAME, or of every database that has it) to N\n"
                 "record formats, as that many ALTERs over the years would (Firebird allows 255).\n";
}

// Only exactly three dot-separated integers pass, because the trailing %c makes sscanf return 4
// when anything follows: "8.0.12" gives {8, 0, 12}, while "8.0.12b" (4 conversions) and "8.0" (2)
// both throw.
tools::Stamp parseStamp(const std::string& text) {
    int v = 0, sp = 0, b = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d%c", &v, &sp, &b, &tail) != 3) {
        throw std::runtime_error("a stamp is written Version.ServicePack.Build, not '" + text + "'");
    }
    return {v, sp, b};
}

// from_chars must consume the whole text, so "1.5x" is refused. The negated comparison !(scale >
// 0) also refuses NaN. The allowed range is above 0 up to 100 inclusive, so "0.25" and "100" pass
// while "0" and "150" throw.
double parseScale(const std::string& text) {
    double scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || !(scale > 0) || scale > 100) {
        throw std::runtime_error("the scale is a decimal above 0 and at most 100, not '" + text + "'");
    }
    return scale;
}

} // namespace

int main(int argc, char** argv) {
    const platform::Utf8Arguments utf8(argc, argv);
    // File names reach Firebird in the character set of the locale, as in the program: the
    // user's locale, and UTF-8 where it names none, so that a folder may have any name.
    platform::useUtf8Console();
    try {
        tools::InstallationSpec spec;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // Takes the word after the option and moves i past it, so the loop never reads that
            // value again as an option; when the option is the last word, it throws instead.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) {
                    throw std::runtime_error(arg + " needs a value");
                }
                return argv[++i];
            };
            // --release and --schema accept the same two spellings and map each to tools::Release;
            // anything else, such as "7", throws.
            if (arg == "--release") {
                const std::string release = value();
                if (release != "8" && release != "7.12") {
                    throw std::runtime_error("the release is 8 or 7.12, not '" + release + "'");
                }
                spec.release = release == "8" ? tools::Release::V8 : tools::Release::V712;
            } else if (arg == "--schema") {
                const std::string schema = value();
                if (schema != "8" && schema != "7.12") {
                    throw std::runtime_error("the schema is 8 or 7.12, not '" + schema + "'");
                }
                spec.schema = schema == "8" ? tools::Release::V8 : tools::Release::V712;
            } else if (arg == "--number-firm") {
                // 0 is allowed and a negative number is refused, as is a value for which
                // platform::parseInt gives nothing.
                const auto number = platform::parseInt(value());
                if (!number || *number < 0) {
                    throw std::runtime_error("the installation number must be a whole number of 0 or more");
                }
                spec.numberFirm = *number;
            } else if (arg == "--type") {
                spec.typeInstall = value();
            } else if (arg == "--stamp") {
                spec.stamp = parseStamp(value());
            } else if (arg == "--stamp-of") {
                const std::string item = value();
                const auto equals = item.find('=');
                if (equals == std::string::npos) {
                    throw std::runtime_error("--stamp-of takes NAME=V.SP.B");
                }
                // The text is split at the first '=', and a NAME given twice keeps only the later
                // stamp.
                spec.stampOf[item.substr(0, equals)] = parseStamp(item.substr(equals + 1));
            } else if (arg == "--formats") {
                const std::string item = value();
                const auto equals = item.find('=');
                // Without '=' the count stays empty and the option is refused, as it also is for
                // "=5" with no table. Everything before the first '=' is the key, so
                // "NAME.TABLE=12" stores 12 under "NAME.TABLE".
                const auto formats =
                    equals == std::string::npos ? std::nullopt : platform::parseInt(item.substr(equals + 1));
                if (!formats || equals == 0) {
                    throw std::runtime_error("--formats takes [NAME.]TABLE=N");
                }
                spec.formats[item.substr(0, equals)] = *formats;
            } else if (arg == "--omit") {
                spec.omit.insert(value());
            } else if (arg == "--keys-700") {
                spec.keys700 = true;
            } else if (arg == "--trellan") {
                spec.trellanBasePath800 = value();
            } else if (arg == "--scale") {
                spec.scale = parseScale(value());
            } else if (arg == "--help" || arg == "-h") {
                usage();
                return 0;
            } else if (!arg.empty() && arg[0] != '-' && spec.root.empty()) {
                spec.root = arg;
            } else {
                throw std::runtime_error("unknown argument '" + arg + "'");
            }
        }
        // Without a folder nothing is built: the usage goes to standard error and the exit code is
        // 2, the same as for a bad argument.
        if (spec.root.empty()) {
            usage();
            return 2;
        }
        // Callers eval standard output, so progress goes to standard error.
        const auto layout = tools::buildInstallation(
            spec, [](const std::string& line) { std::cerr << "make-installation: " << line << std::endl; });
        // Each variable of the layout becomes one line of the form export NAME='VALUE', with the
        // value placed between single quotes as it stands.
        for (const auto& [name, value] : layout.environment()) {
            std::cout << "export " << name << "='" << value << "'\n";
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "make-installation: " << error.what() << std::endl;
        return 2;
    }
}
