/* The floor for the program's start-up: the same I/O in plain C with stdio.
 * It writes the texts, reads one word, writes a report of the same size and
 * tries the terminal once. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(void)
{
    char word[52] = "";
    int sum = 0;
    int fd;

    fputs(" \x82\xa2\xa5\xa4\xa8 \xe1 \xaa\xab\xa0\xa2\xa8\xa0\xe2\xe3\xe0\xeb \xe1\xa2\xae\xee "
          "\xe4\xa0\xac\xa8\xab\xa8\xee \xe1 \xa8\xad\xa8\xe6\xa8\xa0\xab\xa0\xac\xa8, "
          "\xa8\xe1\xaf\xae\xab\xec\xa7\xe3\xef \xab\xa0\xe2\xa8\xad\xe1\xaa\xa8\xa5 "
          "\xa1\xe3\xaa\xa2\xeb! \n (\x8d\xa0\xaf\xe0\xa8\xac\xa5\xe0: Tulsov A.A.) \n\n",
          stdout);
    fflush(stdout);
    if (scanf("%51s", word) != 1)
        word[0] = '\0';
    for (size_t i = 0; i < strlen(word); i++)
        sum += (unsigned char)word[i];
    printf("\n  \x82\xa0\xac \xad\xa5\xae\xa1\xe5\xae\xa4\xa8\xac\xae \xe0\xa5\xe8\xa8\xe2\xec: \n"
           " \xa8\xa7 1-\xa3\xae \xe0\xa0\xa7\xa4\xa5\xab\xa0 10 \xa7\xa0\xa4\xa0\xe7 \xe1 "
           "\xad\xae\xac\xa5\xe0\xa0\xac\xa8: %d,%d,...,%d;\n",
           sum % 87, sum % 87 + 1, sum % 87 + 9);
    printf(" \xa8\xa7 2-\xa3\xae \xe0\xa0\xa7\xa4\xa5\xab\xa0 10 \xa7\xa0\xa4\xa0\xe7 \xe1 "
           "\xad\xae\xac\xa5\xe0\xa0\xac\xa8: %d,%d,...,%d;\n",
           sum % 127, sum % 127 + 1, sum % 127 + 9);
    printf(" \xa8\xa7 4-\xa3\xae \xe0\xa0\xa7\xa4\xa5\xab\xa0 5 \xa7\xa0\xa4\xa0\xe7 \xe1 "
           "\xad\xae\xac\xa5\xe0\xa0\xac\xa8: %d,%d,...,%d.\n\n",
           sum % 101, sum % 101 + 1, sum % 101 + 4);
    fputs(" \x8d\xa0\xa6\xac\xa8 \xab\xee\xa1\xe3\xee \xaa\xab\xa0\xa2\xa8\xe8\xe3!\n", stdout);
    fflush(stdout);
    fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 255;
    close(fd);
    return 0;
}
