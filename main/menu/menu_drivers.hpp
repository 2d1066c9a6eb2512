#pragma once
// The driver tables of the menu: the computer opponents and the standard
// drivers, read from UTF-16 tables by the table's columns. Every row is
// checked whole: a column of the wrong kind or a value outside its range
// (nation 0 to 17, talents 0 to 25, athlete stats 0 to 100, difficulty 0
// to 2, article numbers 0 to 29, the indices they become) is the table's
// fatal error, as is a row beyond the list.

struct DriverRecord;
class TextTokenizer;

constexpr int kComputerDrivers = 144;

// The built-in career athlete's names: the content's last standard driver
// carries them, the career's built-in profile copies that driver, and a
// new profile given this first name starts as a top athlete.
constexpr char16_t kBuiltinFirstName[] = u"Tiro";
constexpr char16_t kBuiltinLastName[] = u"Veskallen";

constexpr int kStandardDrivers = 10;
extern const char* const kComputerDriverFile;
extern const char* const kStandardDriverFile;

// "gamedata/computergegner_u.txt": first and last name, nation, and the
// talents in the file's order downhill, super-G, slalom, giant slalom.
// Row n gets id (n / 48) x 100 + n mod 48 + 100: each block of 48 is one
// opponent group. Resets the whole list first; `count` gets the rows.
void ReadComputerDriverTable(TextTokenizer& tokens, DriverRecord* drivers, int& count);

// "gamedata/demo_standardfahrer.txt": first and last name, the four
// talents (file order as above), the four athlete stats, the articles of
// equipment choices 0 to 7, a column not kept, the nation, the article of
// choice 10 and the difficulty. Row n is a player's driver with id 50 + n.
// Choices 8 (poles) and 9 (binding plates) are not in the table.
void ReadStandardDriverTable(TextTokenizer& tokens, DriverRecord* drivers, int& count);
