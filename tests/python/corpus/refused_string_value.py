# expect: refused 2
s = input()
print(s)
