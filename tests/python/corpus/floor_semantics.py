# expect: output
print(-7 // 2, -7 % 2, 7 // -2, 7 % -2, -7 // -2, -7 % -2)
print(2 ** 10, (-2) ** 3, -2 ** 2, 2 ** 0, 0 ** 0)
x = 10
x //= -3
y = -17
y %= 5
z = 3
z **= 4
print(x, y, z, abs(-5), abs(True))
