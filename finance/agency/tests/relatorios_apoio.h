/*
 * Builds the world the report tests run on and turns a finished job into text they can compare.
 * Base empties the database and writes the fixed rows, so it comes first in a SetUp; Passagem then
 * adds one ticket per call, and its defaults point at the sections, company and agent Base wrote.
 * Nomes answers name lookups from memory with the same names, so a print given it needs no query
 * for them. Nothing is cleaned up afterwards: the next Base wipes what a test left.
 */
#pragma once

// What the agency report tests share: the reset database with two agencies of one town and a
// post in another, two companies, two agents, and a ticket of the legacy record written from
// the columns a case sets; the names the prints show, given in memory.

#include "FechamentoCaixaAgente.h"
#include "KyDmTeste.h"
#include "KyGolden.h"
#include "TextPrint.h"

#include "rmd_apoio.h"

#include <QHash>
#include <QStringList>

#include <map>

namespace relatoriosApoio {

using rmdApoio::C;
using rmdApoio::ErroDe;
using rmdApoio::Exec;

// Parents go in before the rows that name them: the state before its towns, towns before sections,
// persons before the company and agent rows that share their Id.
inline void Base()
{
    KyTestDb::instance().reset();
    Exec(QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, ICMSSaida) VALUES (91, 'ZZ', 'ZZ', 1, 12)"));
    Exec(QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (91, 'VILA A', 91), (92, 'VILA B', 91)"));
    // Sections 0901 and 0902 share town 91 and 0903 lies in town 92, so the default ticket, 0901
    // to 0903, goes from one town to the other.
    Exec(QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, CadRMD) VALUES"
                        " (91, '0901', 'AGÊNCIA A', 'Agência', 91, 0), (92, '0902', 'POSTO B', 'Agência', 91, 0),"
                        " (93, '0903', 'POSTO C', 'Agência', 92, 0)"));
    Exec(QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (91, 'Juridica', 'VIAÇÃO ZZ', 'ZZ'),"
                        " (92, 'Juridica', 'VIAÇÃO YY', 'YY'), (95, 'Fisica', 'AGENTE UM', 'AGENTE UM'),"
                        " (96, 'Fisica', 'AGENTE DOIS', 'AGENTE DOIS')"));
    Exec(QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (91, '00091'), (92, '00092')"));
    // An agent has two codes: a ticket's Operador carries CodigoZVD (000950), not Codigo (0950).
    Exec(QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (95, '0950', '000950'),"
                        " (96, '0960', '000960')"));
}

// A ticket of agency 0901 sold on the day by agent 000950, its columns overridden by Campos.
inline void Passagem(const std::map<QString, QString>& Campos)
{
    // Each value is an SQL literal pasted into the statement as it stands, so text needs its own
    // quotes and numbers go bare.
    std::map<QString, QString> c = {{"Codigo", "'00091'"},    {"Modelo", "'        13'"},
                                    {"Serie", "'    A'"},     {"Bilhete", "'0000000100'"},
                                    {"CodAgExt", "'0901'"},   {"CodOAg", "'0001'"},
                                    {"CodLin", "'00100'"},    {"CodOrig", "'0901'"},
                                    {"CodDes", "'0903'"},     {"Venda", "'2030-05-02'"},
                                    {"Hora", "'08:15:00'"},   {"TipLin", "'2'"},
                                    {"TipoBilh", "'01'"},     {"Class", "'01'"},
                                    {"SitBilh", "'N'"},       {"TipVenda", "'1'"},
                                    {"Tarifa", "50"},         {"Seguro", "1.5"},
                                    {"Pedagio", "2"},         {"TaxaEmb", "3"},
                                    {"Balsa", "0"},           {"ExcBag", "0"},
                                    {"Operador", "'000950'"}, {"Poltrona", "'07'"}};
    // Replaces a default or adds a column the defaults lack, such as NomePass.
    for (const auto& [k, v] : Campos)
        c[k] = v;
    QStringList nomes, valores;
    for (const auto& [k, v] : c) {
        nomes << k;
        valores << v;
    }
    // The two-argument arg fills both places in one pass, so a percent mark inside a value is not
    // expanded again.
    Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (%1) VALUES (%2)")
             .arg(nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))));
}

inline TNomesAgencia Nomes()
{
    static const QHash<QString, QString> secoes = {{QStringLiteral("0901"), QStringLiteral("AGÊNCIA A")},
                                                   {QStringLiteral("0902"), QStringLiteral("POSTO B")},
                                                   {QStringLiteral("0903"), QStringLiteral("POSTO C")}};
    static const QHash<QString, QString> empresas = {{QStringLiteral("00091"), QStringLiteral("ZZ")},
                                                     {QStringLiteral("00092"), QStringLiteral("YY")}};
    // The first function ignores its argument; the other two return an empty string for an unknown
    // code. The static tables outlive the call, so the functions stay usable after it.
    return {[](const QString&) { return QStringLiteral("VILA A x VILA B"); },
            [](const QString& c) { return secoes.value(c); }, [](const QString& c) { return empresas.value(c); }};
}

inline QByteArray Texto(const TextJob& Job)
{
    return TextJobPlainText(Job);
}

} // namespace relatoriosApoio
