#pragma once
// The transaction of the registration runs: see shell/transaction.h.
#include "shell/transaction.h"

namespace zemra::registration {

using CorrectionTransaction = shell::Transaction;

}  // namespace zemra::registration
