// Least form until the application unit lands.
#include "main/app/text_table.hpp"

const char16_t* GetText(int)
{
  return u"";
}
