@assign@ @a@ (@b@)
@assign@ @b@ x
@addf@ @b@ @a@
@a@ @b@
@assign@ @s@ @assign@ @t@ @s@
@assign@ @t@ @s@
@assign@ @x@ hello @length@
