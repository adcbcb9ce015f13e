// stderr-to-file FILE PROGRAM [ARGUMENT...]: runs the program (found on the PATH) with its standard
// error in the file. The tests run their programs as the program runs its children, which keeps the
// standard output alone; what a program says on its standard error they read from the file.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: stderr-to-file FILE PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int file = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0 || ::dup2(file, STDERR_FILENO) < 0) {
        std::perror(argv[1]);
        return 126;
    }
    ::close(file);
    ::execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
