// The start of a DOS program, before any C++ runs: DOS hands over with DS and ES at the
// program segment prefix and SS:SP at the data segment's top, as the header asks. The
// compiler's code addresses its data in DS, ES and SS alike and its stack by the whole of
// ESP and EBP, so all three segments become the data segment and the upper halves of the
// stack registers are cleared.

	.code16
	.section .text.start, "ax", @progbits
	.globl _start
_start:
	cld
	movw %ss, %ax
	movw %ax, %es
	// DOS leaves the memory beyond the file as it found it: the zeroed data is zeroed here.
	movw $__bss_start, %di
	movw $__bss_end, %cx
	subw %di, %cx
	xorb %al, %al
	rep stosb
	// The stack is painted, to the segment's top, so that a test can read back how deep
	// the program's stack went.
	movl $__data_segment_size, %ecx
	subl $__stack_bottom, %ecx
	movw $__stack_bottom, %di
	movb $StackPaint, %al
	rep stosb
	// The command tail (its length, the text, a CR) is copied from the program segment
	// prefix onto the stack, where the program reads it.
	subw $128, %sp
	movw %sp, %di
	movw $0x80, %si
	movw $128, %cx
	rep movsb
	movw %ss, %ax
	movw %ax, %ds
	movzwl %sp, %esp
	xorl %ebp, %ebp
	// A failing device must come back to the program as a failed call, never as a
	// question to the user: DOS puts the parent's handler back when the program ends.
	pushw %ds
	pushw %cs
	popw %ds
	movw $DosCriticalErrorHandler, %dx
	movw $0x2524, %ax
	int $0x21
	popw %ds
	movzwl %sp, %eax
	pushl %eax
	calll DosMain
	// DosMain never returns; were it to, the program ends as one that failed.
	movw $0x4CFF, %ax
	int $0x21

	.set StackPaint, 0xA5
	.globl StackPaint

// DOS calls this when a device fails (INT 24h): it keeps the device's error number, in
// the low byte of DI, and fails the call, which then returns error 83 to the program.
DosCriticalErrorHandler:
	movw %di, %cs:DeviceError
	movb $3, %al
	iret

// The device's error number of the last critical error, 0 to 12 (0 a write-protected
// disk, 2 a drive not ready).
	.globl DosDeviceError
DosDeviceError:
	movzbl %cs:DeviceError, %eax
	retl

// Runs the program `name` (DS:DX) with the parameter block `block` (ES:BX) and waits for
// it: 0 when it ran, else DOS's error number. Some versions of DOS return from a program
// with SS:SP lost: they are kept in the code segment, which DS does not reach.
	.globl DosExecute
DosExecute:
	pushl %ebp
	movl %esp, %ebp
	pushl %ebx
	pushl %esi
	pushl %edi
	pushw %ds
	pushw %es
	movw 8(%ebp), %dx
	movw 12(%ebp), %bx
	movw %ss, %cs:SavedStackSegment
	movw %sp, %cs:SavedStackPointer
	movw $0x4B00, %ax
	int $0x21
	cli
	movw %cs:SavedStackSegment, %ss
	movw %cs:SavedStackPointer, %sp
	sti
	movzwl %sp, %esp
	popw %es
	popw %ds
	movzwl %ax, %eax
	jc 1f
	xorl %eax, %eax
1:	popl %edi
	popl %esi
	popl %ebx
	popl %ebp
	retl

DeviceError:
	.word 0
SavedStackSegment:
	.word 0
SavedStackPointer:
	.word 0

	// The stack holds no code.
	.section .note.GNU-stack, "", @progbits
