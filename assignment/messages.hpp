// The program's texts before the report, in Windows-1251 for the message
// writer: the console program and the page show the same ones.
#ifndef ASSIGNMENT_MESSAGES_HPP
#define ASSIGNMENT_MESSAGES_HPP

// " Введи с клавиатуры свою фамилию с инициалами, используя латинские буквы! \n"
constexpr char prompt_text[] =
    " \xC2\xE2\xE5\xE4\xE8 \xF1 \xEA\xEB\xE0\xE2\xE8\xE0\xF2\xF3\xF0\xFB "
    "\xF1\xE2\xEE\xFE \xF4\xE0\xEC\xE8\xEB\xE8\xFE \xF1 "
    "\xE8\xED\xE8\xF6\xE8\xE0\xEB\xE0\xEC\xE8, \xE8\xF1\xEF\xEE\xEB\xFC\xE7\xF3\xFF "
    "\xEB\xE0\xF2\xE8\xED\xF1\xEA\xE8\xE5 \xE1\xF3\xEA\xE2\xFB! \n";

// " (Например: Tulsov A.A.) \n\n"
constexpr char example_text[] = " (\xCD\xE0\xEF\xF0\xE8\xEC\xE5\xF0: Tulsov A.A.) \n\n";

#endif
