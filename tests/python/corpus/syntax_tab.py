# expect: syntax TabError 5
s = 0
for i in range(3):
        s += i
	print(s)
