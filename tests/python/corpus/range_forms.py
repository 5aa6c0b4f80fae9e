# expect: output
for i in range(3):
    print(i, end=' ')
for i in range(2, 5):
    print(i, end=' ')
for i in range(10, 0, -4):
    print(i, end=' ')
for i in range(5, 5):
    print('never')
for i in range(-3, -10, -2):
    print(i, end=' ')
print(sep='')
print('a', 'b', 'в', sep='', end='|\n')
print(1, 2, 3, sep=' + ', end=' = 6\n')
