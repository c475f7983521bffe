-- Freeze states of marks entry and the theory valuation tables the pending
-- reports read.

-- Practical slots carry the batch the practical examination groups them in.
alter table marks_pr add column if not exists fbatch varchar(10);

-- Practical entry freeze per batch (made with the close of an examination,
-- 110): marks and print are frozen apart, per common subject code.
alter table practical_entry_freeze add column if not exists fcsubcode varchar(10);
alter table practical_entry_freeze add column if not exists ffreezed varchar(1);
alter table practical_entry_freeze add column if not exists printfreezed varchar(1);

-- Theory valuation packets (one row per centre, paper, packet and valuation)
-- with their freeze flag.
create table if not exists tabhead (
  fcollcode varchar(10),
  fqpcode varchar(15),
  fpacket varchar(10),
  fvalno varchar(1),
  ffreeze varchar(1),
  key tabhead_packet (fcollcode, fqpcode, fpacket, fvalno)
) engine=InnoDB default charset=utf8mb4;

-- Marks of each valuation of each answer script.
create table if not exists tabdetl (
  ffaccode varchar(10),
  fcollcode varchar(10),
  fqpcode varchar(15),
  fpacket varchar(10),
  fslno varchar(10),
  fvalno varchar(2),
  ftotmarks decimal(7,2),
  key tabdetl_script (ffaccode, fqpcode, fpacket, fslno)
) engine=InnoDB default charset=utf8mb4;

-- Outcome of the valuations of each script; fdeviation "T" when they deviate.
create table if not exists tabsummary (
  fqpcode varchar(15),
  fpacket varchar(10),
  fslno varchar(10),
  fdeviation varchar(1),
  key tabsummary_script (fqpcode, fpacket, fslno)
) engine=InnoDB default charset=utf8mb4;

-- Staging tables of the five-valuation report, filled by position.
create table if not exists tmpdvtabs1 (
  ffaccode varchar(10), fcollcode varchar(10), fqpcode varchar(15), fpacket varchar(10), fslno varchar(10),
  fv1 decimal(7,2), fv2 decimal(7,2), fv3 decimal(7,2), fv4 decimal(7,2), fv5 decimal(7,2),
  fvalno varchar(2), fdel varchar(1), fflag int, fspare1 varchar(10), fspare2 varchar(10), fspare3 varchar(10)
) engine=InnoDB default charset=utf8mb4;
create table if not exists tmpdvtabs2 (
  ffaccode varchar(10), fcollcode varchar(10), fqpcode varchar(15), fpacket varchar(10), fslno varchar(10),
  v2 decimal(7,2), fvalno varchar(2)
) engine=InnoDB default charset=utf8mb4;
create table if not exists tmpdvtabs3 (
  ffaccode varchar(10), fcollcode varchar(10), fqpcode varchar(15), fpacket varchar(10), fslno varchar(10),
  v3 decimal(7,2), fvalno varchar(2)
) engine=InnoDB default charset=utf8mb4;
create table if not exists tmpdvtabs4 (
  ffaccode varchar(10), fcollcode varchar(10), fqpcode varchar(15), fpacket varchar(10), fslno varchar(10),
  v4 decimal(7,2), fvalno varchar(2)
) engine=InnoDB default charset=utf8mb4;
create table if not exists tmpdvtabs5 (
  ffaccode varchar(10), fcollcode varchar(10), fqpcode varchar(15), fpacket varchar(10), fslno varchar(10),
  v5 decimal(7,2), fvalno varchar(2)
) engine=InnoDB default charset=utf8mb4;
