#pragma once

// What the administration tools compute without a window: the table and column lists of the SQL
// console, the regional settings rows, the connection rows of the system information, and the
// size of the HTML view on a work area.

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

class SqlConnection;

using TLinhasInfo = QList<QPair<QString, QString>>;

// The tables of the connection's database: the first column of "SHOW TABLES", whatever the
// schema's name.
QStringList TabelasBanco(SqlConnection& Conexao);
// The columns of a table; the name travels as a quoted identifier.
QStringList ColunasTabela(SqlConnection& Conexao, const QString& Tabela);

// The program's regional settings, one row each, in the order the window lists them.
TLinhasInfo ConfiguracoesRegionais();
// "Máquina", "Porta", "Usuário" and "Protocolo" of a connection.
TLinhasInfo DadosConexao(const SqlConnection& Conexao);

// The HTML view's geometry on a work area: 95 % of its width (at most 800) and 80 % of its height
// (at most 600), centred in it.
QRect GeometriaRelatorioHtml(const QRect& AreaTrabalho);
