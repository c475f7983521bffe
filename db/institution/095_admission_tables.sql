-- Admissions made on the portal and what the registration steps read and
-- write around them: the admission entries (studadm) with their subject
-- options, the college/degree/exam-letter list kept for the portal
-- (collexam), the students' portal registrations by mobile number (collstud)
-- and the subject lines of the online examination applications (appcanddet).
-- The portal owns these tables; the program fills only the columns and rows
-- the registration steps name.

-- The admission entries (made with the students, 030, with the columns of
-- the registration steps from 090); the portal registrations are joined to
-- them by mobile number (collstud.fmobileno = studadm.fcontact_no).
create index if not exists studadm_contact on studadm (fcontact_no);

-- The subject options (made with the downloads, 080), the college-exam list
-- and the portal registrations (made with the registration numbers, 090) are
-- read and filled here as defined there.

-- appcanddet: created with the downloads (080), one line per application and
-- subject; the application correction relies on that key for its "insert
-- ignore" and also loads and saves the line's theory/practical flag.
alter table appcanddet add column if not exists fthpr varchar(1);
