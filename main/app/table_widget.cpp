// Least form until the presentation helpers land.
#include "main/app/table_widget.hpp"

void TableWidget::Init(int sizeClass, int)
{
  sizeClass_ = sizeClass;
}
