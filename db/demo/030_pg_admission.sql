-- Post-graduate admission of the demo institution: two courses, three
-- colleges, the category master, 48 applicants with their previous-degree
-- marks, course rows with ranks, three college options each, a seat matrix
-- and the candidate list the college-wise allotments read, the applicants of
-- the admission rounds and twelve paid seat allotments of round 1. Rows are made from
-- the server's number sequences (seq_1_to_N), so the file stays short.
delete from entmascat;
insert into entmascat (fcategory, forder) values
  ('GM', 1), ('SC', 2), ('ST', 3), ('CAT-I', 4), ('IIA', 5), ('IIB', 6), ('IIIA', 7), ('IIIB', 8),
  ('PH', 9), ('NSS', 10), ('EX', 11), ('HK', 12), ('AUT', 13), ('OUK', 14), ('OUOK', 15);

delete from entdeg;
insert into entdeg (fdegree, fdescpn, forder, fdeleted, fdisplay) values
  ('MSC', 'Master of Science', 1, 'F', 'T'),
  ('MCOM', 'Master of Commerce', 2, 'F', 'T');

delete from enteligdeg;
insert into enteligdeg (fdegree, fprevdeg, fsubcode, fnewsub, fdeleted) values
  ('MSC', 'BSC', 'PCM', 'PCM', null),
  ('MCOM', 'BCOM', 'COM', 'COM', null);

delete from entcoll;
insert into entcoll (fcollcode, fcollname, fshortname, forder) values
  ('P01', 'Velmarch University College', 'VUC', 1),
  ('P02', 'Tarnova College of Science', 'TCS', 2),
  ('P03', 'Riverside College of Commerce', 'RCC', 3);

-- Applicant i: course MSC when odd, MCOM when even; category GM, GM, SC, ST,
-- IIA in turn; the university's own students are every third.
delete from entstudadm;
insert into entstudadm (fappno, fname, fregno, fmobileno, funiv, funivstud, fqdegree, fqregno, fcategory,
                        fcategory_ver, fhk, fhk_ver, fquota, fapprstatus, fpaystatus, fpriority, fsplcatmarks)
select concat('E', lpad(seq, 4, '0')),
       concat(elt(1 + seq % 8, 'ASHA', 'BHARATH', 'CHAITRA', 'DEEPA', 'GANESH', 'KAVYA', 'MANOJ', 'PRIYA'), ' ',
              elt(1 + seq % 5, 'RAO', 'BHAT', 'NAIK', 'SHETTY', 'PAI')),
       concat('PG', lpad(seq, 6, '0')), concat('90000', lpad(seq, 5, '0')), 'U1',
       if(seq % 3 = 0, 'Y', 'N'), if(seq % 2 = 1, 'BSC', 'BCOM'), concat('Q', lpad(seq, 7, '0')),
       elt(1 + seq % 5, 'GM', 'GM', 'SC', 'ST', 'IIA'), elt(1 + seq % 5, 'GM', 'GM', 'SC', 'ST', 'IIA'),
       'No', 'No', 'GEN', 'Accepted', 'success', 99, 0
from seq_1_to_48;

-- Previous-degree marks: six semesters out of 100, 55 to 94 by applicant.
delete from entprevmarks;
insert into entprevmarks (fappno, fdegree, fsubcode, fcombcode, famo, fbmo, fcmo, fdmo, femo, ffmo,
                          famm, fbmm, fcmm, fdmm, femm, ffmm)
select concat('E', lpad(seq, 4, '0')), if(seq % 2 = 1, 'BSC', 'BCOM'), if(seq % 2 = 1, 'PCM', 'COM'),
       if(seq % 2 = 1, 'PCM', 'COM'),
       55 + (seq * 7) % 40, 55 + (seq * 11) % 40, 55 + (seq * 13) % 40, 55 + (seq * 17) % 40,
       55 + (seq * 19) % 40, 55 + (seq * 23) % 40, 100, 100, 100, 100, 100, 100
from seq_1_to_48;

-- Course rows with a rank in the order of the marks, as the rank generation
-- would give them.
delete from entoptdeg;
insert into entoptdeg (fappno, fdegree, fregno, fentmarks, fpresent, fprevdeg, fsubcode)
select concat('E', lpad(seq, 4, '0')), if(seq % 2 = 1, 'MSC', 'MCOM'), concat('PG', lpad(seq, 6, '0')),
       40 + (seq * 29) % 60, 'P', if(seq % 2 = 1, 'BSC', 'BCOM'), if(seq % 2 = 1, 'PCM', 'COM')
from seq_1_to_48;
update entoptdeg o join (
  select fappno, fdegree, row_number() over (partition by fdegree order by fentmarks desc, fappno) as r
  from entoptdeg) k on k.fappno = o.fappno and k.fdegree = o.fdegree
set o.frank = k.r;

-- Three college options each, in an order that varies by applicant.
delete from entoptions;
insert into entoptions (fappno, fdegree, fcollcode, fpriority)
select concat('E', lpad(a.seq, 4, '0')), if(a.seq % 2 = 1, 'MSC', 'MCOM'),
       concat('P0', 1 + (a.seq + p.seq) % 3), p.seq
from seq_1_to_48 a, seq_1_to_3 p;

-- Two seats per course, college and category (non-Hyderabad-Karnataka). The
-- iterative allotment fills the general quota "GEN"; the college-wise
-- allotments and the display work on quota "N", which also holds seats of
-- the other universities' students (OUK) for the second display.
delete from entseatmatrix;
insert into entseatmatrix (fdegree, fcollcode, fcatcode, freserve, fquota, funiv, fintake, ftotseats,
                           fallotseats, fpendseats, fcanseats, fdeleted)
select d.fdegree, c.fcollcode, k.cat, 'NHK', q.quota, 'U1', 10, 2, 0, 2, 0, 'F'
from entdeg d, entcoll c,
     (select 'GM' as cat union all select 'SC' union all select 'ST' union all select 'IIA'
      union all select 'OUK') k,
     (select 'GEN' as quota union all select 'N') q
where q.quota = 'N' or k.cat <> 'OUK';

-- The candidate list of the merit computation, ranked like the course rows,
-- with the previous-degree marks the lists show.
delete from entcandlist;
insert into entcandlist (fdegree, fappno, fregno, fname, fcategory, fspcat, fhk, funiv, funivstud, fqdegree,
                         fqregno, famo, fbmo, fcmo, fdmo, femo, ffmo, famm, fbmm, fcmm, fdmm, femm, ffmm,
                         fmarksa, fmarksb, fmarksc, fmarksd, fmarkse, fmarksf,
                         fmaxmarksa, fmaxmarksb, fmaxmarksc, fmaxmarksd, fmaxmarkse, fmaxmarksf,
                         ftotsec, ftotmax, fototsec, fototmax, fper, foper, feffper, fentmarks, frank, frank1)
select o.fdegree, o.fappno, o.fregno, s.fname, s.fcategory_ver, '', s.fhk_ver, s.funiv, s.funivstud, s.fqdegree,
       s.fqregno, p.famo, p.fbmo, p.fcmo, p.fdmo, p.femo, p.ffmo, p.famm, p.fbmm, p.fcmm, p.fdmm, p.femm, p.ffmm,
       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
       p.famo + p.fbmo + p.fcmo + p.fdmo + p.femo + p.ffmo, 600,
       p.famo + p.fbmo + p.fcmo + p.fdmo + p.femo + p.ffmo, 600,
       round((p.famo + p.fbmo + p.fcmo + p.fdmo + p.femo + p.ffmo) / 6, 2),
       round((p.famo + p.fbmo + p.fcmo + p.fdmo + p.femo + p.ffmo) / 6, 2),
       round((p.famo + p.fbmo + p.fcmo + p.fdmo + p.femo + p.ffmo) / 6, 2),
       o.fentmarks, o.frank, o.frank
from entoptdeg o join entstudadm s on s.fappno = o.fappno
join entprevmarks p on p.fappno = o.fappno;

-- Applicants still interested in a seat of the open round: every other one.
delete from entstudint;
insert into entstudint (fmobile, finterested)
select fmobileno, 'F' from entstudadm where right(fappno, 1) in ('1', '3', '5', '7', '9');

-- Every applicant as the admission rounds keep them, with gender and
-- Aadhaar number.
delete from entstudadm_all_rounds;
insert into entstudadm_all_rounds (fappno, fname, fgender, fcategory_ver, faadharno, fmobileno)
select fappno, fname, if(right(fappno, 1) in ('1', '4', '7'), 'Male', 'Female'), fcategory_ver,
       concat('4000', right(fqregno, 7), '1'), fmobileno
from entstudadm;

-- The first twelve applicants took the seat of their first college option in
-- round 1 of the general quota and paid the admission fee: two a course and
-- college, within the seats of their category, and counted in the seat matrix.
-- The iterative allotment keeps them; the statement of students admitted
-- lists them.
delete from entseatallot;
delete from entseatrecord;
insert into entseatallot (fappno, fdegree, fcollcode, frank, fcatcode, freserve, fquota, funiv, fallotround,
                          fallotdate, fpriority, fpaymentstatus, fadmfee, fpaymentid, forderid, fpaytype,
                          fpaymentdate)
select s.fappno, o.fdegree, x.fcollcode, o.frank, s.fcategory_ver, 'NHK', 'GEN', 'U1', 1,
       '2020-11-02 10:00:00', 1, 'success', if(o.fdegree = 'MSC', 5400, 4800),
       concat('PAY', right(s.fappno, 4)), concat('ORD', right(s.fappno, 4)), 'Online', '2020-11-04 11:30:00'
from entstudadm s join entoptdeg o on o.fappno = s.fappno
join entoptions x on x.fappno = s.fappno and x.fdegree = o.fdegree and x.fpriority = 1
where s.fappno <= 'E0012';
insert into entseatrecord (fappno, fdegree, fcollcode, frank, fcatcode, freserve, fallotdate, fallotround,
                           fpriority, funiv, fquota, fpaymentstatus)
select fappno, fdegree, fcollcode, frank, fcatcode, freserve, fallotdate, fallotround, fpriority, funiv, fquota,
       fpaymentstatus
from entseatallot;
update entstudadm s join entseatallot a on a.fappno = s.fappno
set s.fdegree = a.fdegree, s.fcollcode = a.fcollcode, s.fround = a.fallotround, s.fseatcat = a.fcatcode,
    s.freserve = a.freserve, s.frank = a.frank, s.fpriority = a.fpriority;
update entoptdeg o join entseatallot a on a.fappno = o.fappno and a.fdegree = o.fdegree
set o.fcollcode = a.fcollcode, o.fseatcat = a.fcatcode, o.freserve = a.freserve, o.fround = a.fallotround,
    o.fpriority = a.fpriority;
update entseatmatrix m join (
  select fdegree, fcollcode, fcatcode, freserve, fquota, funiv, count(*) as n from entseatallot
  group by fdegree, fcollcode, fcatcode, freserve, fquota, funiv) a
  on a.fdegree = m.fdegree and a.fcollcode = m.fcollcode and a.fcatcode = m.fcatcode and a.freserve = m.freserve
     and a.fquota = m.fquota and a.funiv = m.funiv
set m.fallotseats = a.n, m.fpendseats = m.ftotseats - a.n;
