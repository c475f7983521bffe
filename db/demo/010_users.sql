-- Demo office user "ADMIN" with the password "admin" (stored encoded).
delete from masuser;
insert into masuser (fusername, fpasswd, fusertype, fkey) values ('ADMIN', 'xswnkXSWNK', 'admin', '1234');
delete from control;
insert into control (funivadd1, funivadd2, fregnolat, fstudid, fmessage, fdelay, fsspname, funivsspcode)
values ('Examination Office, Local Campus', 'Velmarch Road', '00000', '00000000', '', 0, 'VELMARCH UNIVERSITY', 'U99');
