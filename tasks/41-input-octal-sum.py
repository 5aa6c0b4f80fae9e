x = int(input())
a = 0
b = 0
while x > 0:
    a = a + 1
    b = b + x % 8
    x = x // 8
print(a)
print(b)
