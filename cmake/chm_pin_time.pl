#!/usr/bin/perl
# SPDX-License-Identifier: GPL-3.0-or-later
# chm_pin_time.pl FILE EPOCH
# chmcmd writes the time of day of the compile, in milliseconds, into the file's header
# and into its #SYSTEM entry 10: the same pages gave a different file every time. Both
# get the time of day of EPOCH (SOURCE_DATE_EPOCH) instead, so a build is repeatable.
use strict;
use warnings;

my ($file, $epoch) = @ARGV;
die "usage: chm_pin_time.pl FILE EPOCH\n" unless defined $epoch && $epoch =~ /^\d+$/;
open(my $fh, '+<:raw', $file) or die "$file: $!\n";
local $/;
my $data = <$fh>;
my $stamp = ($epoch % 86400) * 1000;

sub fail { die "$file: $_[0]; not a help file this script knows\n" }
sub u32 { unpack('V', substr($data, $_[0], 4)) }
sub u64 { my ($lo, $hi) = unpack('VV', substr($data, $_[0], 8)); $hi ? fail('offset beyond 4 GB') : $lo }

fail('no ITSF header') unless length($data) >= 0x60 && substr($data, 0, 4) eq 'ITSF' && u32(4) == 3;
substr($data, 0x10, 4) = pack('N', $stamp);    # big-endian, as chmcmd writes it

# The directory's listing chunks name each file's section and offset; #SYSTEM is in
# the uncompressed section 0.
my $dir = u64(0x48);
my $content = u64(0x58);
fail('no directory') unless substr($data, $dir, 4) eq 'ITSP';
my $chunk_size = u32($dir + 0x10);
my $chunks = u32($dir + 0x2C);
my $first_chunk = $dir + u32($dir + 0x08);
my $system;
for my $c (0 .. $chunks - 1) {
    my $chunk = $first_chunk + $c * $chunk_size;
    next unless substr($data, $chunk, 4) eq 'PMGL';
    my $end = $chunk + $chunk_size - u32($chunk + 4);
    my $pos = $chunk + 0x14;
    my $encint = sub {
        my $value = 0;
        while (1) {
            fail('damaged directory') if $pos >= $end;
            my $byte = ord(substr($data, $pos++, 1));
            $value = ($value << 7) | ($byte & 0x7F);
            return $value unless $byte & 0x80;
        }
    };
    while ($pos < $end) {
        my $name_length = $encint->();
        my $name = substr($data, $pos, $name_length);
        $pos += $name_length;
        my ($section, $offset, $length) = ($encint->(), $encint->(), $encint->());
        if ($name eq '/#SYSTEM' && $section == 0) {
            $system = [$content + $offset, $length];
            last;
        }
    }
    last if $system;
}
fail('no #SYSTEM file') unless $system;

my ($pos, $length) = @$system;
my $end = $pos + $length;
$pos += 4;    # the #SYSTEM version
my $pinned = 0;
while ($pos + 4 <= $end) {
    my ($code, $size) = unpack('vv', substr($data, $pos, 4));
    $pos += 4;
    if ($code == 10 && $size >= 4) {
        substr($data, $pos, 4) = pack('V', $stamp);
        $pinned = 1;
    }
    $pos += $size;
}
fail('no time in #SYSTEM') unless $pinned;

seek($fh, 0, 0) or die "$file: $!\n";
print $fh $data or die "$file: $!\n";
close($fh) or die "$file: $!\n";
