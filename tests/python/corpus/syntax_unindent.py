# expect: syntax IndentationError 5
s = 0
for i in range(5):
        s += i
    print(s)
