Stops the items after the file B; the foot still comes.
@headHead
@item @file@
@item@if@ @file@ = B
@item@exit@
@item@end@
@footFoot
