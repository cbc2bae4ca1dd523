#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# make_damaged_help.py WHOLE.chm OUT.chm KIND: one field of a small help file damaged in a way
# that crashes or hangs CHMLib; the build makes the help window test's cases and the help
# file fuzz target's seeds with it (tests/help/CMakeLists.txt).
# KIND: whole (a plain copy), zero_window, zero_resets, lzx_version, block_len=N, dir_loop,
# dir_loop_empty, info.
import struct, sys, os
src = open(sys.argv[1],'rb').read()
out = sys.argv[2]
def u32(b,o): return struct.unpack_from('<I',b,o)[0]
def u64(b,o): return struct.unpack_from('<Q',b,o)[0]
dir_off = u64(src,0x48); data_off = u64(src,0x58)
hlen = u32(src,dir_off+8); block_len = u32(src,dir_off+0x10)
chunks = dir_off + hlen
def encint(b,o):
    v=0
    while True:
        c=b[o]; o+=1; v=(v<<7)|(c&0x7f)
        if c<0x80: return v,o
def entries(b):
    res={}
    n=u32(b,dir_off+0x2c)
    for i in range(n):
        c=chunks+i*block_len
        if b[c:c+4]!=b'PMGL': continue
        free=u32(b,c+4); end=c+block_len-free; o=c+0x14
        while o<end:
            l,o=encint(b,o); name=b[o:o+l].decode('utf8','replace'); o+=l
            sec,o=encint(b,o); off,o=encint(b,o); ln,o=encint(b,o)
            res[name]=(sec,off,ln)
    return res
E=entries(src)
def obj(name): s,o,l=E[name]; assert s==0; return data_off+o
ctl=obj('::DataSpace/Storage/MSCompressed/ControlData')
rt=[n for n in E if n.endswith('ResetTable')][0]; rt=obj(rt)
b=bytearray(src)
kind=sys.argv[3]
if kind=='whole': pass
elif kind=='zero_window': struct.pack_into('<I',b,ctl+16,0)
elif kind=='zero_resets': struct.pack_into('<I',b,ctl+20,0)
elif kind=='lzx_version': struct.pack_into('<I',b,ctl+8,1)
elif kind.startswith('block_len'): struct.pack_into('<Q',b,rt+0x20,int(kind.split('=')[1],0))
elif kind=='dir_loop': struct.pack_into('<i',b,chunks+0x10,0)
elif kind=='dir_loop_empty':
    struct.pack_into('<i',b,chunks+0x10,0); struct.pack_into('<I',b,chunks+4,block_len-0x14)
elif kind=='info': print(hex(dir_off),hex(data_off),hlen,block_len,u32(src,dir_off+0x2c), u32(src,dir_off+0x1c)&0xffffffff, len(E)); print(src[ctl:ctl+28].hex()); print(src[rt:rt+0x28].hex()); sys.exit()
open(out,'wb').write(b)
