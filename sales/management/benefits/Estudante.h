#pragma once

// The student identity card without widgets: its expiry from the issue date and the student
// entity behind a typed code.

#include <QDate>
#include <QString>

class SqlConnection;

// A card issued in any month of a year holds until 31 March of the next one.
QDate VencimentoCIE(const QDate& Emissao);

struct TEntidadeEstudantilLida {
    int Id = 0;
    QString Nome{};
    QString NomeUsual{};
    // As the dialog shows it: "NOME ( USUAL )".
    QString Descricao() const;
};

// The entity of the code; an unknown code is refused with "Nenhum registro encontrado.".
TEntidadeEstudantilLida LerEntidadeEstudantil(SqlConnection& Conexao, int Id);
