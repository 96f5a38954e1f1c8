/*
 * Fills the shared test database for the booked-ticket tests, first with a fixed set of places and
 * lines, then with the tickets a test describes. Lugares writes the places; Bilhetes has
 * InsertBilhete turn each TBilhete into one insert and runs them as a batch. The tickets refer to
 * the places by code, not by Id, and their defaults rely on the sections, the line and the vehicle
 * category that Lugares writes. A test therefore resets the database, calls Lugares once and then
 * Bilhetes.
 */
#pragma once

// The booked-ticket tests' places and tickets: agencies 0001 CURITIBA and 0003 PONTA GROSSA (PR,
// region SUL), 0002 JOINVILLE (SC, region SUL), 0004 SAO PAULO (SP, region SUDESTE); line 00100
// CURITIBA x JOINVILLE of the federal authority 5 with the state line 00200 of authority 6, whose
// itinerary runs 0003 to 0001; vehicle type 1 of category CV.

#include "KyDmTeste.h"
#include "KyTestDb.h"

#include <QString>
#include <QStringList>

namespace marcadas {

// The Ids are fixed and the rows refer to one another by them, so this expects a freshly reset
// database. A state reaches its region through PaisRegiao: SP points to row 2, which joins country
// 1 to SUDESTE.
inline void Lugares()
{
    KyTestDb::instance().exec({
        QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR')"),
        QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'SUL'), (2, 'SUDESTE')"),
        QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1), (2, 1, 2)"),
        QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'PR', 'Paraná', 1, 1),"
                       " (2, 'SC', 'Santa Catarina', 1, 1), (3, 'SP', 'São Paulo', 1, 2)"),
        QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'Curitiba', 1), (2, 'Joinville', 2),"
                       " (3, 'Ponta Grossa', 1), (4, 'São Paulo', 3)"),
        QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, Tipo) VALUES"
                       " (1, '0001', 'CURITIBA', 1, 'Agência'), (2, '0002', 'JOINVILLE', 2, 'Agência'),"
                       " (3, '0003', 'PONTA GROSSA', 3, 'Agência'), (4, '0004', 'SAO PAULO', 4, 'Rodoviária')"),
        QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao) VALUES (5, 'ANTT'), (6, 'DER-PR')"),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
            " PoderConcedente_Id, Sentido) VALUES (1, '00100', 1, 2, 5, 'Norte'), (2, '00200', 3, 1, 6, 'Sul')"),
        QStringLiteral("INSERT INTO EstaduaisLinha (Linha_Id, Linha_Id_Estadual) VALUES (1, 2)"),
        QStringLiteral("INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id)"
                       " VALUES (2, 3, 1)"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD) VALUES (1, 'CV')"),
    });
}

// One legacy ticket; the blanks of the model and series as the sales terminals write them.
struct TBilhete {
    // The bare number, such as "1", stored as 0000000001. It has no default, so each ticket should
    // name its own.
    QString Bilhete;
    QString Tipo = QStringLiteral("01");
    QString Situacao = QStringLiteral("N");
    QString Modelo = QStringLiteral("BPE");
    // An empty text is stored as NULL, and the same holds for Viagem.
    QString Poltrona = QStringLiteral("5");
    QString Tarifa = QStringLiteral("50");
    QString Emitente = QStringLiteral("0001");
    QString Embarque = QStringLiteral("0001");
    QString Desembarque = QStringLiteral("0002");
    QString Venda = QStringLiteral("2026-11-03");
    QString Viagem = QStringLiteral("2026-11-05");
    QString Sentido = QStringLiteral("1");
    // This and Rmd go into the SQL without quotes, which lets the default be a real NULL. A text
    // value must bring its own quotes.
    QString TipoExtra = QStringLiteral("NULL");
    QString Rmd = QStringLiteral("NULL");
};

// Tipo fills the column TipoBilh, while TipoExtra fills the column called Tipo and Rmd fills
// CodOAg. Boarding and alighting sections are each written to two columns, and the trip date to
// both Viagem and Saida. The first arg call fills markers 1 to 9 and the second 10 to 14, so a new
// marker has to keep the order of both lists.
inline QString InsertBilhete(const TBilhete& b)
{
    return QStringLiteral(
               "INSERT INTO RoDaz.MVDQA50 (Codigo, Modelo, Serie, Bilhete, CodLin, Sentido, CodAgExt, CodEmb,"
               " CodOrig, Desemb, CodDes, Categ, Venda, Viagem, Saida, HorInic, HorPart, TipoBilh, SitBilh,"
               " Tarifa, Poltrona, Operador, NomePass, Tipo, CodOAg) VALUES ('00001', LPAD('%1', 10, ' '),"
               " '    1', LPAD('%2', 10, '0'), '00100', '%3', '%4', '%5', '%5', '%6', '%6', 'CV', '%7',"
               " NULLIF('%8', ''), NULLIF('%8', ''), '07:00', '07:10', '%9', '%10', %11, NULLIF('%12', ''),"
               " '000003', CONCAT('passageiro ', '%2'), %13, %14)")
        .arg(b.Modelo, b.Bilhete, b.Sentido, b.Emitente, b.Embarque, b.Desembarque, b.Venda, b.Viagem, b.Tipo)
        .arg(b.Situacao, b.Tarifa, b.Poltrona, b.TipoExtra, b.Rmd);
}

// Inserts the tickets in the order of the list.
inline void Bilhetes(const std::vector<TBilhete>& Lista)
{
    QStringList s;
    for (const TBilhete& b : Lista)
        s << InsertBilhete(b);
    KyTestDb::instance().exec(s);
}

} // namespace marcadas
