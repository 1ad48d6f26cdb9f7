// The line editor's rule: which key a terminal's bytes are, and what each
// key makes of the line and sends to the screen.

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
typed type(const std::string &bytes, bool single_byte = false, int columns = 80)
{
    typed t = {"", 0, line_end::editing, "", start_editor(del, single_byte, columns, false)};
    for (char byte : bytes) {
        edit_with_byte(t.editor, static_cast<unsigned char>(byte), false, t.shown);
    }
    edit_with_byte(t.editor, timeout, false, t.shown);
    const line_state &line = t.editor.line;
    t.text.assign(reinterpret_cast<const char *>(line.text), line.length);
    t.cursor = line.cursor;
    t.done = line.done;
    return t;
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
        {"lone_esc", "ab\x1B", "ab", 2},
        {"alt_with_a_cyrillic_letter", "a\x1B\xD0\xB6", "a", 1},
        {"keypad_digits_in_application_mode", "\x1BOq\x1BOr", "12", 2},
    };
    expect_edits(std::begin(cases), std::end(cases));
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
    line_editor editor = start_editor(del, false, 80, false);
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
