# expect: syntax IndentationError 4
s = 0
for i in range(5):
s += i
print(s)
