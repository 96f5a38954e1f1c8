#pragma once

// The purchase e-mail of a confirmed tele-sale, without widgets: the three HTML templates of the
// program (page, data block, ticket row) filled from one query of the tele-sale (one row per line,
// and per reservation of a line), the card receipt, and the row of the outgoing queue EnviarEmail
// that a program outside the system sends. Every database value is HTML-escaped before the
// templates' own markup is around it. The sender, the company's name, slogan and logo address are
// the system parameters "EmailRemetenteTelevenda", "EmpresaNomeEmail", "EmpresaSloganEmail" and
// "EmpresaLogoEmail".
//
//     if (EnviarEmailCompra(DM->Connection, alp, ClienteEmail()) == 0) ... // no e-mail: nothing queued

#include <QString>

class SqlConnection;

struct TEmailCompra {
    QString Remetente;
    QString Destinatario;
    QString Assunto;
    QString TipoMensagem;
    QString Mensagem;
};

// The text of a value inside HTML: "&", "<", ">", double and single quotes as entities.
QString EscaparHtml(const QString& Texto);

// The e-mail of the tele-sale to that address (trimmed, lower case): subject "Compra via televenda
// nº " and the voucher number, the filled page. A tele-sale the query finds no row of (no
// destination agency or client) raises, so that no half-filled page is queued.
TEmailCompra MontarEmailCompra(SqlConnection& Conexao, int Alp_Id, const QString& EmailCliente);

// Queues that e-mail as one row of EnviarEmail and returns its id; 0, with nothing queued, for an
// empty client e-mail (the screen offers to register one first).
int EnviarEmailCompra(SqlConnection& Conexao, int Alp_Id, const QString& EmailCliente);
