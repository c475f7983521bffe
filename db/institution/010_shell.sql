-- Office users. fpasswd holds the encoded password (user name and password,
-- each code raised by the joined length, reversed).
create table if not exists masuser (
  fusername varchar(50) not null,
  fpasswd varchar(100) collate utf8mb4_bin,  -- passwords compare letter case exactly
  fusertype varchar(10),
  fkey varchar(50)
) engine=InnoDB default charset=utf8mb4;

-- Single-row institution settings and counters.
create table if not exists control (
  funivadd1 varchar(200),
  funivadd2 varchar(200),
  fregnolat varchar(20),  -- the lateral serial counter, as wide as its serials grow
  fstudid varchar(8),
  fsspname varchar(200),
  funivsspcode varchar(50),
  fmessage varchar(500),
  fdelay int
) engine=InnoDB default charset=utf8mb4;
