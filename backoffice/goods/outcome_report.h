#pragma once

class QWidget;

namespace shop
{
struct SaveResult;
}

namespace goods
{

// Shows an outcome that did not go through over `window`: a database failure in an error box,
// a refusal in an information box. Returns whether it failed.
bool reportIfFailed(QWidget *window, const shop::SaveResult &done);

} // namespace goods
