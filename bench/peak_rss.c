/* Runs a program and prints its peak resident memory in KiB on standard error.
 *
 * The kernel counts a child's peak from before its exec too, so the parent
 * must be small: this one is linked statically and starts the program with
 * vfork, whose child borrows the parent's few pages until the exec. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    struct rusage usage;
    int status;
    pid_t pid;

    if (argc < 2) {
        fprintf(stderr, "usage: peak_rss program [argument ...]\n");
        return 2;
    }
    pid = vfork();
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) {
        perror("peak_rss");
        return 1;
    }
    fprintf(stderr, "%ld\n", usage.ru_maxrss); /* standard output is the program's */
    return 0;
}
