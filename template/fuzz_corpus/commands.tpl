@assign@ @x@ @area@
@rpad@ @x@ 12
@lpadch@ @x@ 20 .
@padch@ @x@ 30 =
@copy@ @x@ 2 5
@add@ @x@ + 5 * 2 - "abc" mod 3 / 2
@scale@ @x@ 5 10 40
@numformat@ @x@
@convsize@ @x@ 8
@convnum@ @x@
@replace@ @x@ a b
@mreplace@ @x@ b aa
@fillchar@ @x@ #196 10
@upcase@ @y@ @x@
@locase@ @y@ @x@
@upcasech@ @y@ 1
@locasech@ @y@ 2
@randomize@
@random@ @x@ 10
@destroy@ @y@
@addb@ @x@ <
@addf@ @x@ >
Value @x@ @date@ @dow@ @shortdow@ @stencil@
