#pragma once

// What the statement tests share beside the rule tests' user and network: the statements'
// settings as the demo sets them, the digital agency's section "4000" with two attendants, and a
// legacy ticket written with the columns a test names.

#include "KyDBClient.h"

#include "fidelidade_apoio.h"

namespace demonstrativosApoio {

using namespace fidelidadeApoio;

constexpr int kAgenciaDigital = 9790;
constexpr int kAtendenteAna = 9791, kAtendenteBia = 9792;

class DemonstrativosTeste : public RegrasTeste {
protected:
    void SetUp() override
    {
        RegrasTeste::SetUp();
        Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('AgenciaDigitalSeccionamento', '4000'),"
                            " ('HistoricoComprasClienteInicio', '2017-09-04'), ('PlanoPagamentoDinheiro', '10')"));
        Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id) VALUES"
                            " (9790, '4000', 'ZZ AGENCIA DIGITAL', 'Agência', 9731)"));
        Exec(QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFuncionario) VALUES"
            " (9791, 'Fisica', 'ZZ ANA ATENDENTE', 'ANA', 1), (9792, 'Fisica', 'ZZ BIA ATENDENTE', 'BIA', 1)"));
        Exec(QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD, Ativo) VALUES"
                            " (9791, '791', 'OP791', 1), (9792, '792', 'OP792', 1)"));
    }
};

// A legacy ticket with the columns given (texts as SQL values) beside its key; its id.
inline int Bilhete(const QString& Bilhete, const QString& Colunas, const QString& Valores)
{
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, %1)"
                        " VALUES ('09731', '       BPR', '    1', :B, %2)")
             .arg(Colunas, Valores),
         {{"B", Bilhete}});
    return int(C().LastInsertId());
}

// The list's values of a field, row by row, as displayed, joined by "|".
inline QString Coluna(TKyClientDataSet& Lista, const char* Campo)
{
    QStringList l;
    for (Lista.First(); !Lista.Eof(); Lista.Next())
        l << Lista.FieldByName(QLatin1String(Campo)).DisplayText();
    Lista.First();
    return l.join(QLatin1Char('|'));
}

} // namespace demonstrativosApoio
