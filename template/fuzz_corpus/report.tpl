Report template of the tests: head, items with and without long descriptions, foot.
@headNew files
@head==========
@item @file@ @size@
@item@if@ @filedesc@ <> NIL
@item   @filedesc@
@item@end@
@item@if@ @longdesc1@ <> NIL
@item > @longdesc1@
@item@end@
@item@if@ @longdesc2@ <> NIL
@item > @longdesc2@
@item@end@
@item@if@ @longdesc3@ <> NIL
@item > @longdesc3@
@item@end@
@HEADER is upper case and not a section line
@footLast: @file@, @version@
rem any other line is a comment
