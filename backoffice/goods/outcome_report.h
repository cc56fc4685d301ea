#pragma once

class QWidget;

namespace goods
{

struct Outcome;

// Shows an outcome that did not go through over `window`: a database failure in an error box,
// a refusal in an information box. Returns whether it failed.
bool reportIfFailed(QWidget *window, const Outcome &done);

} // namespace goods
