#pragma once
// Further forms of the option-round allotment, each the common option-round
// allotment with the steps in which it differs: the CR forms that cancel an
// applicant's lower choice under another quota, the DI form, the form
// without quotas, the form fixed to the university 'ZJP' and the form for
// applicants whose admission fee is not paid.
#include "pg_admission/allot_engine.h"

namespace zemra::pg_admission {

AllotmentVariant crExclRound4Variant();  // Allot_Seats_CR_Excl_R4
AllotmentVariant crRoundVariant();       // Allot_Seats_CR_Round
AllotmentVariant diRoundVariant();       // Allot_Seats_DI_Round
AllotmentVariant noQuotaVariant();       // Allot_Seats_No_Quota
AllotmentVariant fixedUnivVariant();     // Allot_Seats_Fixed_Univ
AllotmentVariant unpaidOnlyVariant();    // Allot_Seats_Unpaid_Only

}  // namespace zemra::pg_admission
