#pragma once

// What the tests of the pricing, cashback and configuration registries share beside the rule
// tests' user and network: a frequency of any registry's link table with its periods, a list row
// typed through a dataset, and the servers' rows counted.

#include "regras_apoio.h"

#include <optional>

namespace escoposApoio {

using namespace regrasApoio;

// A frequency of the rule in the link table (its rule column) with the flags Sunday to Saturday
// and the holiday rule; its Frequencia row's id.
inline int FrequenciaDe(const char* Tabela, const char* Coluna, int Regra_Id, const char* Dias = "1111111",
                        const char* Feriado = "Ignorar")
{
    QStringList dias;
    for (int i = 0; i < 7; ++i)
        dias << QString(QLatin1Char(Dias[i]));
    Exec(QStringLiteral("INSERT INTO Frequencia (Domingo, Segunda, Terca, Quarta, Quinta, Sexta, Sabado, Feriado)"
                        " VALUES (%1, :F)")
             .arg(dias.join(QLatin1Char(','))),
         {{"F", QLatin1String(Feriado)}});
    const int f = int(C().LastInsertId());
    Exec(QStringLiteral("INSERT INTO %1 (%2, Frequencia_Id) VALUES (:R, :F)")
             .arg(QLatin1String(Tabela), QLatin1String(Coluna)),
         {{"R", Regra_Id}, {"F", f}});
    return f;
}

// A new row of the list with those texts typed and posted; its error (the row cancelled then).
inline std::optional<QString> Nova(TKyZDataSet* ds, std::initializer_list<std::pair<const char*, const char*>> valores)
{
    if (!ds->Active())
        ds->Open();
    const auto erro = Erro([&] {
        ds->Append();
        for (const auto& [campo, texto] : valores)
            ds->FieldByName(QLatin1String(campo)).setText(QString::fromUtf8(texto));
        ds->Post();
    });
    if (erro && ds->IsEditing())
        ds->Cancel();
    return erro;
}

inline int Linhas(const QString& Tabela, const char* Coluna, int Regra_Id)
{
    return Contar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :R").arg(Tabela, QLatin1String(Coluna)),
                  {{"R", Regra_Id}});
}

} // namespace escoposApoio
