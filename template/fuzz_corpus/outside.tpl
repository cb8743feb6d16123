@rpad@ @areadesc@ 20
@assign@ @x@ @areadesc@
@upcase@ @y@ @areadesc@
@copy@ @y@ 1 9
@areadesc@ @y@
