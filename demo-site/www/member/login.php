<!DOCTYPE html>
<html lang="zh-CN">
<head><meta charset="utf-8"><title>会员登录 - Zandrel</title><link rel="stylesheet" href="/site.css"></head>
<body>
<header><a href="/">Zandrel</a></header>
<main>
  <h1>会员登录</h1>
  <form action="/member/login.php" method="get">
    <p><label for="u">用户名</label><input id="u" name="u"></p>
    <p><label for="p">密码</label><input id="p" type="password" name="p"></p>
    <p><button type="submit">登录</button> <a href="/member/register.php">还没有账号？</a></p>
  </form>
</main>
</body>
</html>
