@if@ @area@ = FILES
yes @area@
@if@ @nothing@ = NIL
never
@if@ a = a
never
@end@
@end@
@if@ @size@ > 9
@if@ @filedesc@ POS "@area@"
@if@ @file@ UNPOS ZIP
@if@ A = #65
@exit@
@end@
@end@
@end@
@end@
@end@
after
