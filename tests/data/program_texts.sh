# The program's own texts that the tests compare, each once, as printf
# formats with \r and \n: sourced by the test scripts and read by the C++
# tests (tests/blackbox_common.cpp), which take each line of the form
# name='text' as it stands here.
banner='\r\nPFXSHIFT.EXE - Version 1.00\r\nFree for any BBS to use; provided as is, without warranty.\r\n\r\n'
usage='Usage: PFXSHIFT\r\n\r\nPFXSHIFT reads a CBV prefix file and turns it into an Ulverant prefix\r\nfile of the name: CALLSCRN.CFG.\r\n\r\nExample: PFXSHIFT\r\n'
question='The file CALLSCRN.CFG already exists.  Overwrite? (y/N): '
aborted='Aborting translation.\r\n'
done_line='Translated file (CALLSCRN.CFG) has been generated.\r\n'
# The warning for a dash in the number of the input line %d.
dash_warning='Illegal dash character found and removed in line %d!\r\n'
# The start of every message of a failed write.
write_failed='Write failed on file: CALLSCRN.CFG'
temporary_left='Write failed on file: CALLSCRN.CFG;\r\nthe unfinished CALLSCRN.T00 could not be removed.\r\n'
not_durable='Sync failed on file: CALLSCRN.CFG; the new file is in place\r\nbut may not survive a crash.\r\n'
# What a run says when another program moved the files at the last step.
files_moved='Write failed on file: CALLSCRN.CFG; files were moved meanwhile:\r\nCALLSCRN.CFG holds the new file, CALLSCRN.T00 holds nothing.\r\n'
# What a run says, on DOS, when both files wait under their numbered names,
# and when the new file is in place beside a name it could not remove.
old_set_aside='Write failed on file: CALLSCRN.CFG;\r\nthe old file is CALLSCRN.O00, the new one CALLSCRN.T00.\r\n'
name_left='Remove failed after the new CALLSCRN.CFG was put in place:\r\nCALLSCRN.O00 could not be removed; it can be deleted.\r\n'
