// The line editor's rule: which key a terminal's bytes are, and what each
// key makes of the line and sends to the screen.

#include "console/posix/character_width.hpp"
#include "console/posix/line_editor.hpp"
#include "console/posix/terminal_key.hpp"
#include "key_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

const int del = 0x7F;
const int timeout = -1;

struct typed {
    std::string text;
    std::size_t cursor;
    line_end done;
    std::string shown; // every byte sent to the terminal
    line_editor editor;
};

// Types the bytes one at a time, each read when nothing else is waiting,
// then lets the escape timeout pass.
void type_more(typed &t, const std::string &bytes)
{
    for (char byte : bytes) {
        edit_with_byte(t.editor, static_cast<unsigned char>(byte), false, t.shown);
    }
    edit_with_byte(t.editor, timeout, false, t.shown);
    const line_state &line = t.editor.line;
    t.text.assign(reinterpret_cast<const char *>(line.text), line.length);
    t.cursor = line.cursor;
    t.done = line.done;
}

typed type_at(const editor_start &start, const std::string &bytes)
{
    typed t = {"", 0, line_end::editing, "", start_editor(start)};
    type_more(t, bytes);
    return t;
}

typed type(const std::string &bytes, bool single_byte = false, int columns = 80)
{
    return type_at({del, single_byte, false, columns, 24, 0, false}, bytes);
}

key_result decode(const std::string &bytes)
{
    return decode_terminal_bytes(reinterpret_cast<const unsigned char *>(bytes.data()),
                                 bytes.size(), true, del);
}

// A key as its code, its second code and the bytes it used.
std::string describe_identity(const key_result &key)
{
    return describe(key) + " second " + std::to_string(key.second) + " of " +
           std::to_string(key.used);
}

TEST(TerminalKeyIdentity, NavigationKeysGiveTheirWindowsSecondCode)
{
    struct identity_case {
        const char *name;
        std::string bytes;
        int second;
    };
    const identity_case cases[] = {
        {"left", "\x1B[D", 75},
        {"right", "\x1B[C", 77},
        {"up", "\x1B[A", 72},
        {"down", "\x1B[B", 80},
        {"home_csi", "\x1B[H", 71},
        {"end_csi", "\x1B[F", 79},
        {"home_vt", "\x1B[1~", 71},
        {"end_vt", "\x1B[4~", 79},
        {"home_rxvt", "\x1B[7~", 71},
        {"end_rxvt", "\x1B[8~", 79},
        {"home_ss3", "\x1BOH", 71},
        {"end_ss3", "\x1BOF", 79},
        {"application_left", "\x1BOD", 75},
        {"insert", "\x1B[2~", 82},
        {"delete", "\x1B[3~", 83},
        {"page_up", "\x1B[5~", 73},
        {"page_down", "\x1B[6~", 81},
        {"ctrl_left", "\x1B[1;5D", 115},
        {"ctrl_right", "\x1B[1;5C", 116},
        {"ctrl_left_rxvt", "\x1BOd", 115},
        {"ctrl_right_rxvt", "\x1BOc", 116},
        {"ctrl_left_old_xterm", "\x1BO5D", 115},
        {"shift_left_rxvt", "\x1B[d", 75},
        {"shift_left", "\x1B[1;2D", 75},
        {"alt_left", "\x1B[1;3D", 155},
        {"ctrl_home", "\x1B[1;5H", 119},
        {"ctrl_delete", "\x1B[3;5~", 147},
        {"ctrl_delete_rxvt", "\x1B[3^", 147},
        {"shift_delete_rxvt", "\x1B[3$", 83},
        {"marked_ctrl_left", "\x1B[>1;5D", 115},
        {"f1", "\x1BOP", 0},
        {"f5", "\x1B[15~", 0},
        // st without keypad mode, and the consoles of ncurses' older entries
        {"delete_st", "\x1B[P", 83},
        {"insert_st", "\x1B[4h", 82},
        {"shift_insert_st", "\x1B[4l", 82},
        {"shift_delete_st", "\x1B[2K", 83},
        {"shift_home_st", "\x1B[2J", 71},
        {"shift_end_st", "\x1B[K", 79},
        {"ctrl_end_st", "\x1B[J", 117},
        {"insert_ansi_cons25", "\x1B[L", 82},
        {"insert_mach", "\x1B[@", 82},
        {"end_mach", "\x1B[Y", 79},
        {"delete_mach_cut_short", "\x1B[9", 83},
        {"home_sun", "\x1B[214z", 71},
        {"end_sun", "\x1B[220z", 79},
        {"insert_sun", "\x1B[247z", 82},
        // the same finals with other parameters are other keys
        {"shift_f1", "\x1B[1;2P", 0},
        {"sun_f1", "\x1B[224z", 0},
        {"set_mode_other", "\x1B[20h", 0},
    };
    for (const identity_case &c : cases) {
        // The wait's code stays the first: 224 for the navigation keys.
        key_result key = decode(c.bytes);
        EXPECT_EQ(describe_identity(key), pressed(224 * (c.second != 0)) + " second " +
                                              std::to_string(c.second) + " of " +
                                              std::to_string(c.bytes.size()))
            << c.name;
    }
}

TEST(TerminalKeyIdentity, PasteBracketsArePassedOverWithTheirMark)
{
    key_result begins = decode("\x1B[200~");
    key_result ends = decode("\x1B[201~");
    EXPECT_EQ(begins.status, key_status::passed_over);
    EXPECT_EQ(begins.paste, paste_mark::begins);
    EXPECT_EQ(ends.status, key_status::passed_over);
    EXPECT_EQ(ends.paste, paste_mark::ends);
    EXPECT_EQ(decode("\x1B[?2004;1$y").paste, paste_mark::none);
}

TEST(TerminalKeyReaderBytes, TheByteThatEndedAKeyIsTheNextKey)
{
    // An ill-formed UTF-8 lead is known to have ended only at the byte after it.
    terminal_key_reader reader = {};
    EXPECT_EQ(take_terminal_byte(reader, 0xD0, del).status, key_status::incomplete);
    key_result lead = take_terminal_byte(reader, 'a', del);
    EXPECT_EQ(lead.status, key_status::pressed);
    EXPECT_EQ(lead.used, 1U);
    EXPECT_EQ(reader.held[0], 0xD0);
    key_result next = take_held_key(reader, del);
    EXPECT_EQ(next.status, key_status::pressed);
    EXPECT_EQ(next.code, 'a');
    EXPECT_EQ(take_held_key(reader, del).status, key_status::incomplete);
    EXPECT_FALSE(is_within_sequence(reader));
}

struct edit_case {
    const char *name;
    std::string keys;
    std::string text;
    std::size_t cursor;
};

void expect_edits(const edit_case *begin, const edit_case *end, bool single_byte = false)
{
    for (const edit_case *c = begin; c != end; ++c) {
        typed t = type(c->keys, single_byte);
        EXPECT_EQ(t.text, c->text) << c->name;
        EXPECT_EQ(t.cursor, c->cursor) << c->name;
        EXPECT_EQ(t.done, line_end::editing) << c->name;
    }
}

TEST(LineEditor, EveryEditingKey)
{
    const std::string left = "\x1B[D";
    const std::string right = "\x1B[C";
    const edit_case cases[] = {
        {"left_then_a_letter", "Tulsv" + left + "o", "Tulsov", 5},
        {"home_right_and_a_letter", "Tlsov\x1B[H" + right + "u", "Tulsov", 2},
        {"ctrl_b_and_ctrl_f",
         "ac\x02\x02\x06"
         "b",
         "abc", 2},
        {"left_at_the_start", "\x01" + left + "a", "a", 1},
        {"right_at_the_end", "a" + right + "b", "ab", 2},
        {"home_csi",
         "bc\x1B[Ha\x1B[F"
         "d",
         "abcd", 4},
        {"home_vt", "bc\x1B[1~a\x1B[4~d", "abcd", 4},
        {"home_rxvt", "bc\x1B[7~a\x1B[8~d", "abcd", 4},
        {"home_ss3",
         "bc\x1BOHa\x1BOF"
         "d",
         "abcd", 4},
        {"ctrl_a_and_ctrl_e",
         "bc\x01"
         "a\x05"
         "d",
         "abcd", 4},
        {"backspace_del", "abx\x7F", "ab", 2},
        {"backspace_ctrl_h", "abx\x08", "ab", 2},
        {"backspace_in_the_middle", "abxc" + left + "\x7F", "abc", 2},
        {"backspace_at_the_start", "ab\x01\x7F", "ab", 0},
        {"delete", "xab\x01\x1B[3~", "ab", 0},
        {"delete_at_the_end", "ab\x1B[3~", "ab", 2},
        {"ctrl_d_deletes_on_a_line", "xab\x01\x04", "ab", 0},
        {"ctrl_u", "ab cd" + left + left + "\x15", "cd", 0},
        {"ctrl_k", "ab cd\x01" + right + right + "\x0B", "ab", 2},
        {"ctrl_w", "Tulsov A.A.\x17", "Tulsov ", 7},
        {"ctrl_w_over_spaces", "ab cd  \x17", "ab ", 3},
        {"insert_overwrites_until_pressed_again", "abc\x01\x1B[2~x\x1B[2~y", "xybc", 2},
        {"overwrite_at_the_end_appends",
         "ab\x1B[2~"
         "c",
         "abc", 3},
        {"ctrl_left_twice", "ab cd ef\x1B[1;5D\x1B[1;5DX", "ab Xcd ef", 4},
        {"ctrl_right_to_the_next_word", "ab cd ef\x01\x1B[1;5CX", "ab Xcd ef", 4},
        {"tab_goes_in", "a\tb", "a\tb", 3},
        {"other_controls_go_in",
         std::string("a\x07\x0C\x00"
                     "b",
                     5),
         std::string("a\x07\x0C\x00"
                     "b",
                     5),
         5},
        {"passed_over_whole",
         "a\x1B[A\x1B[B\x1BOP\x1B[15;5~\x1Bx\x1B[M !!\x1B[<0;3;4M\x1B[I"
         "b",
         "ab", 2},
        {"alt_with_a_cyrillic_letter", "a\x1B\xD0\xB6", "a", 1},
        {"keypad_digits_in_application_mode", "\x1BOq\x1BOr", "12", 2},
        {"keypad_operators_in_application_mode", "\x1BOj\x1BOk\x1BOl\x1BOm\x1BOn\x1BOo", "*+,-./",
         6},
        {"st_delete_and_insert", "xab\x01\x1B[P\x1B[4hc", "cb", 1},
        {"overwrite_replaces_a_whole_letter", "Ив\x01\x1B[2~Z", "Zв", 1},
        {"esc_the_keyboard_protocols", "ab\x1B[27u", "", 0},
    };
    expect_edits(std::begin(cases), std::end(cases));
}

TEST(LineEditor, EscEmptiesTheLineOnceItIsAlone)
{
    typed t = type("Petrov\x1B");
    EXPECT_EQ(t.text, "");
    EXPECT_EQ(t.shown, "Petrov\r\x1B[J");
    type_more(t, "Tulsov");
    EXPECT_EQ(t.text, "Tulsov");
    EXPECT_EQ(type("ab\x1B\x1B").text, "") << "Esc twice";
    EXPECT_EQ(type("ab\x1Bx").text, "ab") << "Alt+x";
    EXPECT_EQ(type("ab\x1B[A").text, "ab") << "Up";
}

TEST(LineEditor, CombiningMarksGoWithTheirLetter)
{
    const std::string e_acute = "e\xCC\x81"; // e, U+0301
    typed t = type("x" + e_acute + "y\x1B[D\x1B[D");
    EXPECT_EQ(t.cursor, 1U) << "one move left over the letter and its mark";
    EXPECT_EQ(t.editor.line.column, 1);
    EXPECT_EQ(type("x" + e_acute + "\x7F").text, "x") << "Backspace takes both";
    EXPECT_EQ(type("x" + e_acute + "y\x01\x06\x1B[3~").text, "xy") << "Delete takes both";
    typed shown = type(e_acute + "\xCC\x80" + "z");
    EXPECT_EQ(shown.editor.line.column, 2) << "the marks take no column";
    // Two marks typed before a letter, then the letter: one character, and
    // the cursor after it.
    typed before = type("\xCC\x81y\x01"
                        "e");
    EXPECT_EQ(before.text, e_acute + "y");
    EXPECT_EQ(before.cursor, 3U);
    EXPECT_EQ(before.shown.substr(before.shown.rfind("\r\x1B[J")),
              "\r\x1B[J" + e_acute + "y\r\x1B[1C");
    // A KOI8-R line has no marks: each byte is a letter.
    EXPECT_EQ(type("e\xCC\x81\x7F", true).text, "e\xCC");
}

TEST(LineEditor, AFullLineRingsTheBell)
{
    const std::string full(line_room, 'a');
    typed t = type(full);
    EXPECT_EQ(t.shown.find('\a'), std::string::npos);
    type_more(t, "b");
    EXPECT_EQ(t.shown.back(), '\a');
    type_more(t, "\xD0\xB6");
    EXPECT_EQ(std::count(t.shown.begin(), t.shown.end(), '\a'), 2) << "once for each key";
    // Keys that come together ring once: a paste, type-ahead.
    line_editor editor = start_editor({del, false, false, 80, 24, 0, false});
    std::string shown;
    for (char byte : full + "\x1B[200~bcd\x1B[201~efg") {
        edit_with_byte(editor, static_cast<unsigned char>(byte), true, shown);
    }
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\a'), 1);
    EXPECT_EQ(editor.line.length, line_room);
}

TEST(LineEditor, BlankLinesAreLeftBehind)
{
    // Of a paste or keys typed ahead, the first line with a word is the line,
    // every line echoed as canonical mode echoes it.
    typed ahead = type("\r\r  Tulsov A.A.\r");
    EXPECT_EQ(ahead.done, line_end::entered);
    EXPECT_EQ(ahead.text, "  Tulsov A.A.");
    EXPECT_EQ(ahead.shown, "\n\n  Tulsov A.A.\n");
    typed pasted = type("\x1B[200~\n \t\nTulsov A.A.\nIvanov B.B.\n\x1B[201~");
    EXPECT_EQ(pasted.text, "Tulsov A.A.");
    EXPECT_FALSE(pasted.editor.line.dropping);
    EXPECT_EQ(pasted.shown, "\n" + std::string(8, ' ') + "\nTulsov A.A.\n");
    typed ended = type("\r\x04");
    EXPECT_EQ(ended.done, line_end::ended) << "Ctrl+D on the empty line after";
}

TEST(LineEditor, WithoutCursorControlTheLineIsOnlyEchoedAndErased)
{
    const editor_start dumb = {del, false, true, 80, 24, 0, false};
    typed t = type_at(dumb, "Tulsv\x1B[Do\x1B[H\x1B[3~\x02\x01\x1B[2~X");
    EXPECT_EQ(t.text, "TulsvoX") << "the keys that move the cursor passed over";
    EXPECT_EQ(t.shown, "TulsvoX");
    type_more(t, "\x7F\x7F\x7Fov");
    EXPECT_EQ(t.text, "Tulsov");
    EXPECT_EQ(t.shown, "TulsvoX\b \b\b \b\b \bov");
    typed wide = type_at(dumb, "a\x07漢\x17");
    EXPECT_EQ(wide.text, "");
    EXPECT_EQ(wide.shown, "a^G漢\b \b\b \b\b \b\b \b\b \b") << "each column erased";
    typed esc = type_at(dumb, "ab\x1B");
    EXPECT_EQ(esc.shown, "ab\b \b\b \b");
    typed entered = type_at(dumb, "Tulsov\r");
    EXPECT_EQ(entered.done, line_end::entered);
    EXPECT_EQ(entered.shown, "Tulsov\n");
    EXPECT_EQ(type_at(dumb, "\x04").done, line_end::ended);
    // Typed ahead, where the terminal echoed it: echoed once more in the
    // line, with no redraw to do it.
    typed ahead = type_at({del, false, true, 80, 24, 3, false}, "Tulsov");
    EXPECT_EQ(ahead.shown, "Tulsov");
}

TEST(LineEditor, TheTerminalsNameChoosesHowTheLineIsRead)
{
    EXPECT_EQ(line_editing_for("xterm-256color"), line_editing::full);
    EXPECT_EQ(line_editing_for("linux"), line_editing::full);
    for (const char *plain : {static_cast<const char *>(nullptr), "", "dumb", "cons25"}) {
        EXPECT_EQ(line_editing_for(plain), line_editing::plain)
            << (plain != nullptr ? plain : "unset");
    }
    EXPECT_EQ(line_editing_for("emacs"), line_editing::canonical);
}

TEST(LineEditor, EnterEndsTheLine)
{
    for (const char *enter : {"\r", "\n", "\x1BOM"}) {
        typed t = type(std::string("ab") + enter + "cd");
        EXPECT_EQ(t.done, line_end::entered);
        EXPECT_EQ(t.text, "ab") << "nothing after Enter belongs to the line";
        EXPECT_EQ(t.shown, "ab\n");
    }
}

TEST(LineEditor, EnterInTheMiddleAndTheEndOfInput)
{
    typed entered_in_the_middle = type("abc\x1B[D\r");
    EXPECT_EQ(entered_in_the_middle.done, line_end::entered);
    EXPECT_EQ(entered_in_the_middle.shown.substr(entered_in_the_middle.shown.size() - 4), "abc\n")
        << "the whole line shown, then the line feed";
    EXPECT_EQ(type("\x04").done, line_end::ended);
    EXPECT_EQ(type("a\x7F\x04").done, line_end::ended);
    EXPECT_EQ(type("a\x04").done, line_end::editing);
}

TEST(LineEditor, Cyrillic)
{
    // UTF-8: a letter of two bytes is one character to move over and delete.
    typed utf8 = type("Иванв\x1B[Dо");
    EXPECT_EQ(utf8.text, "Иванов");
    typed erased = type("Иванов\x7F\x7F");
    EXPECT_EQ(erased.text, "Иван");
    EXPECT_EQ(erased.editor.line.column, 4);
    // KOI8-R: each byte a letter, whole at once.
    const std::string ivanv = "\xE9\xD7\xC1\xCE\xD7";
    typed koi8 = type(ivanv + "\x1B[D\xCF", true);
    EXPECT_EQ(koi8.text, "\xE9\xD7\xC1\xCE\xCF\xD7");
    EXPECT_EQ(koi8.cursor, 5U);
    EXPECT_EQ(type(ivanv, true).shown, ivanv) << "echoed as typed";
}

TEST(LineEditor, ColumnsOfCharacters)
{
    EXPECT_EQ(character_columns(U'ж'), 1);
    EXPECT_EQ(character_columns(U'a'), 1);
    EXPECT_EQ(character_columns(U'漢'), 2);
    EXPECT_EQ(character_columns(U'\U0001F600'), 2);
    EXPECT_EQ(character_columns(U'\u0301'), 0);
    EXPECT_EQ(character_columns(U'\u0300'), 0) << "the first combining mark";
    EXPECT_EQ(character_columns(U'\u02FF'), 1);
    // A C1 control is shown as '?', never sent.
    EXPECT_EQ(type("a\xC2\x85"
                   "b")
                  .shown,
              "a?b");
    // A tab at a pending wrap starts the next row: 8 columns there.
    typed tab = type(std::string(10, 'a') + "\t", false, 10);
    EXPECT_EQ(tab.editor.line.row, 1);
    EXPECT_EQ(tab.editor.line.column, 8);
    EXPECT_EQ(tab.shown, std::string(10, 'a') + std::string(8, ' '));
    // A wide character that does not fit at a row's end goes to the next.
    typed wide = type("漢字", false, 3);
    EXPECT_EQ(wide.editor.line.row, 1);
    EXPECT_EQ(wide.editor.line.column, 2);
    // A control character shows as ^X, two columns.
    typed control = type("a\x07");
    EXPECT_EQ(control.shown, "a^G");
    EXPECT_EQ(control.editor.line.column, 3);
    // Its two glyphs wrap apart at a row's end, as the terminal wraps them:
    // '^' ends the first row, 'G' starts the next.
    typed split = type("ab\x07", false, 3);
    EXPECT_EQ(split.editor.line.row, 1);
    EXPECT_EQ(split.editor.line.column, 1);
    typed redrawn = type("ab\x07\x02", false, 3);
    EXPECT_EQ(redrawn.shown.substr(redrawn.shown.rfind("\r\x1B[J")), "\r\x1B[Jab^G\x1B[1A\r\x1B[2C")
        << "the cursor on the '^' at the first row's end";
}

TEST(LineEditor, PlainTypingIsEchoedAsCanonicalModeEchoesIt)
{
    const std::string eighty(80, 'a');
    typed t = type(eighty + "\r", false, 80);
    EXPECT_EQ(t.shown, eighty + "\n") << "a full row's wrap is the terminal's";
    typed wrapped = type(eighty + "bc\r", false, 80);
    EXPECT_EQ(wrapped.shown, eighty + "bc\n");
}

TEST(LineEditor, ARedrawWaitsForTheInputAlreadyThere)
{
    line_editor editor = start_editor({del, false, false, 80, 24, 0, false});
    std::string shown;
    for (char byte : std::string("abc\x01x")) {
        edit_with_byte(editor, static_cast<unsigned char>(byte), true, shown);
    }
    EXPECT_EQ(shown, "abc") << "echo goes on, the redraw waits";
    EXPECT_TRUE(editor.line.stale);
    show_line(editor.line, shown);
    EXPECT_EQ(shown, "abc\r\x1B[Jxabc\r\x1B[1C");
    EXPECT_FALSE(editor.line.stale);
}

TEST(LineEditor, AKeyAtTheEndOfAStaleLineRedrawsIt)
{
    // Typed ahead and echoed by the terminal: the first key drawn whole.
    typed t = type_at({del, false, false, 80, 24, 3, false}, "Tulsov");
    EXPECT_EQ(t.shown.substr(0, 5), "\r\x1B[JT");
    EXPECT_EQ(t.shown.substr(5), "ulsov");
}

TEST(LineEditor, AChangeOfSizeRedrawsTheWholeLine)
{
    // 100 characters at 80 columns: the cursor on the second row.
    typed t = type(std::string(100, 'a'));
    ASSERT_EQ(t.editor.line.row, 1);
    std::string shown;
    resize_line(t.editor.line, 40, 24, false);
    show_line(t.editor.line, shown);
    EXPECT_EQ(shown, "\x1B[1A\r\x1B[J" + std::string(100, 'a')) << "up to its first row";
    // After fg the screen is the shell's: the line starts on the cursor's row.
    shown.clear();
    resize_line(t.editor.line, 40, 24, true);
    show_line(t.editor.line, shown);
    EXPECT_EQ(shown, "\r\x1B[J" + std::string(100, 'a'));
    EXPECT_EQ(t.editor.line.row, 2);
}

TEST(LineEditor, ALineTallerThanTheScreenIsShownAtTheCursor)
{
    // 100 characters in 10 columns and 5 rows: ten rows, the first five
    // scrolled away. Home draws the first rows from the highest row still
    // on the screen, and End the last ones.
    typed t = type_at({del, false, false, 10, 5, 0, false}, std::string(100, 'a') + "\x01");
    const std::string home = t.shown.substr(100);
    EXPECT_EQ(home, "\x1B[4A\r\x1B[J" + std::string(50, 'a') + "\x1B[4A\r");
    EXPECT_EQ(t.editor.line.row, 0);
    type_more(t, "\x05");
    const std::string end = t.shown.substr(100 + home.size());
    EXPECT_EQ(end, "\r\x1B[J" + std::string(50, 'a'));
    EXPECT_EQ(t.editor.line.row, 9);
    EXPECT_EQ(t.editor.line.top, 5);
    // A line that fits is drawn from its first row.
    typed fits = type_at({del, false, false, 10, 5, 0, false}, std::string(45, 'a') + "\x01");
    EXPECT_EQ(fits.shown.substr(45), "\x1B[4A\r\x1B[J" + std::string(45, 'a') + "\x1B[4A\r");
}

TEST(LineEditor, ALongLineIsRedrawnOverItsRows)
{
    // 150 characters in 80 columns, edited in the middle of the first row:
    // up to the first row, cleared, the text, and back to the cursor.
    typed t = type(std::string(150, 'a') + "\x1B[H" + std::string(40, '\x06') + "b", false, 80);
    EXPECT_EQ(t.text, std::string(40, 'a') + "b" + std::string(110, 'a'));
    EXPECT_EQ(t.shown.substr(150, 8), "\x1B[1A\r\x1B[J") << "Home: up to the first row";
    const std::string last = t.shown.substr(t.shown.rfind("\r\x1B[J"));
    EXPECT_EQ(last, "\r\x1B[J" + t.text + "\x1B[1A\r\x1B[41C");
    EXPECT_EQ(t.editor.line.row, 0);
}

TEST(LineEditor, ALineOfAnyLengthStopsAtItsRoom)
{
    typed t = type(std::string(10000, 'a') + "\x01"
                                             "b");
    EXPECT_EQ(t.text.size(), line_room);
    EXPECT_EQ(t.text[0], 'a') << "a full line takes no more";
}

TEST(LineEditor, APastedList)
{
    typed t = type("\x1B[200~Tulsov A.A.\nIvanov I.I.\nPetrov\x1B[201~z");
    EXPECT_EQ(t.text, "Tulsov A.A.");
    EXPECT_EQ(t.done, line_end::entered);
    EXPECT_FALSE(t.editor.line.dropping) << "dropped up to the closing bracket";
    EXPECT_EQ(t.shown, "Tulsov A.A.\n");
    typed open = type("\x1B[200~ab\r\ncd");
    EXPECT_TRUE(open.editor.line.dropping) << "the rest is dropped until the paste ends";
    // A paste's control characters are text, its line break is Enter.
    typed controls = type("\x1B[200~a\x15\x1B[Db\x1B[201~\r");
    EXPECT_EQ(controls.text, "a\x15"
                             "b");
    typed after = type("\x1B[200~ab\x1B[201~\x1B[D"
                       "c");
    EXPECT_EQ(after.text, "acb") << "editing goes on after a paste with no line break";
}

} // namespace

namespace {

std::string typed_together(line_editor &editor, const std::string &bytes)
{
    std::string shown;
    for (char byte : bytes) {
        edit_with_byte(editor, static_cast<unsigned char>(byte), true, shown);
    }
    return shown;
}

TEST(LineEditor, EachPasteIntoAFullLineRingsOnce)
{
    line_editor editor = start_editor({del, false, false, 80, 24, 0, false});
    const std::string shown = typed_together(
        editor, std::string(line_room, 'a') + "\x1B[200~bcd\x1B[201~\x1B[200~efg\x1B[201~");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\a'), 2);
}

TEST(LineEditor, WithoutCursorControlALetterIsErasedWhole)
{
    const editor_start dumb = {del, false, true, 80, 24, 0, false};
    typed t = type_at(dumb, "Ин\x7F");
    EXPECT_EQ(t.text, "И");
    EXPECT_EQ(t.shown, "Ин\b \b");
    typed ctrl_d = type_at(dumb, "abc\x04");
    EXPECT_EQ(ctrl_d.done, line_end::editing) << "Ctrl+D ends only an empty line";
    EXPECT_EQ(ctrl_d.text, "abc");
}

TEST(LineEditor, CtrlDOnAnEmptyLineShowsItFirst)
{
    // The Backspace's redraw was put off for the input after it: the
    // screen still shows the letter when Ctrl+D ends the input.
    line_editor editor = start_editor({del, false, false, 80, 24, 0, false});
    std::string shown = typed_together(editor, "a\x7F");
    EXPECT_EQ(shown, "a");
    edit_with_byte(editor, 4, false, shown);
    EXPECT_EQ(editor.line.done, line_end::ended);
    EXPECT_EQ(shown, "a\r\x1B[J");
}

TEST(LineEditor, C1ControlsOfIso8859_5AreNeverSent)
{
    // 0x9B is CSI there; in KOI8-R, Windows-1251 and code page 866 the same
    // byte is a letter.
    editor_start iso = {del, true, false, 80, 24, 0, true};
    EXPECT_EQ(type_at(iso, "a\x9B"
                           "2J")
                  .shown,
              "a?2J");
    EXPECT_EQ(type_at(iso, "a\x9B"
                           "2J\x01")
                  .shown,
              "a?2J\r\x1B[J"
              "a?2J\r");
    EXPECT_EQ(type_at(iso, "\xD0\x9B").shown, "\xD0?") << "0xD0 is a letter";
    editor_start koi8 = {del, true, false, 80, 24, 0, false};
    EXPECT_EQ(type_at(koi8, "a\x9B").shown, "a\x9B");
}

} // namespace
