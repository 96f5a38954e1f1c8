#pragma once

// What the voucher tests share: the departure of the sale-engine tests (line 00010 of company
// "Teste" from São Paulo 0001 to Curitiba 0002, trip 1 on 10/03/2031 at 08:30) with the session's
// agent 31 at agency 0002, the voucher tables emptied, parameter "PrazoValidadeALP" at 30 days, and
// vouchers and lines written column by column over defaults: a pending "Remessa" issued today at
// 0002 by agent 31 for 0003, and a line of one ticket São Paulo - Curitiba on trip 1.

#include "poltrona_apoio.h"

#include "AlpModelo.h"
#include "KyQuery.h"

#include <QAction>
#include <QMap>

namespace alpTeste {

using Colunas = QMap<QString, QString>;

class AlpTest : public PoltronaTest {
protected:
    void SetUp() override
    {
        PoltronaTest::SetUp();
        exec({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('PrazoValidadeALP', '30')")});
        for (const char* a : {"actTelevendaFazerReserva", "actPermitirConfirmarAlpDataPosterior",
                              "actConfirmarAlpDeOutraAgenciaAgente", "actAterarTaxaDespesaConfALP"})
            direito(a, false);
    }

    // Runs an INSERT on the data module's connection; the new row's id.
    int inserir(const QString& sql, const SqlBinds& binds = {})
    {
        KyExecSQL(dm.Connection, sql, binds);
        return int(dm.Connection.LastInsertId());
    }

    static QString atribuicoes(Colunas padrao, const Colunas& valores)
    {
        for (auto it = valores.begin(); it != valores.end(); ++it)
            padrao.insert(it.key(), it.value());
        QStringList sets;
        for (auto it = padrao.begin(); it != padrao.end(); ++it)
            sets << it.key() + QStringLiteral(" = ") + it.value();
        return sets.join(QStringLiteral(", "));
    }

    // A voucher; the values are SQL expressions.
    int alp(const Colunas& valores = {})
    {
        const Colunas padrao = {
            {QStringLiteral("Tipo"), QStringLiteral("'Remessa'")},
            {QStringLiteral("Informatizada"), QStringLiteral("1")},
            {QStringLiteral("DataOperacao"), QStringLiteral("CURRENT_DATE")},
            {QStringLiteral("DataRegistro"), QStringLiteral("CURRENT_DATE")},
            {QStringLiteral("HoraRegistro"), QStringLiteral("CURRENT_TIME")},
            {QStringLiteral("DataValidade"), QStringLiteral("DATE_ADD(CURRENT_DATE, INTERVAL 30 DAY)")},
            {QStringLiteral("Seccionamento_Id_AgenciaEmitente"), QStringLiteral("2")},
            {QStringLiteral("Seccionamento_Id_AgenciaDestino"), QStringLiteral("3")},
            {QStringLiteral("Pessoa_Id_AgenteEmitente"), QStringLiteral("31")},
        };
        return inserir(QStringLiteral("INSERT INTO Alp SET ") + atribuicoes(padrao, valores));
    }

    // A line of the voucher.
    int linha(int Alp_Id, const Colunas& valores = {})
    {
        const Colunas padrao = {
            {QStringLiteral("ALP_Id"), QString::number(Alp_Id)},
            {QStringLiteral("Quantidade"), QStringLiteral("1")},
            {QStringLiteral("Seccionamento_Id_Origem"), QStringLiteral("1")},
            {QStringLiteral("Seccionamento_Id_Destino"), QStringLiteral("2")},
            {QStringLiteral("Viagem_Id"), QStringLiteral("1")},
            {QStringLiteral("Tarifa"), QStringLiteral("0")},
            {QStringLiteral("Seguro"), QStringLiteral("0")},
            {QStringLiteral("TaxaEmbarque"), QStringLiteral("0")},
        };
        return inserir(QStringLiteral("INSERT INTO AlpPassagem SET ") + atribuicoes(padrao, valores));
    }

    int desconto(int Linha_Id, const char* tipo, const char* valor, const char* tipoTarifa = "Cheia")
    {
        return inserir(QStringLiteral("INSERT INTO AlpPassagemDesconto (AlpPassagem_Id, Tipo, TipoTarifa, Valor) VALUES"
                                      " (:Linha, :Tipo, :TipoTarifa, :Valor)"),
                       {{"Linha", Linha_Id},
                        {"Tipo", QString::fromUtf8(tipo)},
                        {"TipoTarifa", QString::fromUtf8(tipoTarifa)},
                        {"Valor", reais(valor)}});
    }

    int adicional(int Linha_Id, const char* valor)
    {
        return inserir(QStringLiteral("INSERT INTO AlpPassagemAdicional (ALPPassagem_Id, TipoAdicionalTarifa_Id, Valor)"
                                      " VALUES (:Linha, 1, :Valor)"),
                       {{"Linha", Linha_Id}, {"Valor", reais(valor)}});
    }

    // A trip of the departure's schedule on another date, with its stops at São Paulo and Curitiba.
    int viagem(const QString& data)
    {
        const int id =
            inserir(QStringLiteral("INSERT INTO Viagem (Horario_Id, Tipo, DataSaida, HoraSaida, TipoVeiculo_Id,"
                                   " Confirmado) VALUES (1, 'Normal', ")
                    + data + QStringLiteral(", '08:30', 1, 1)"));
        KyExecSQL(dm.Connection,
                  QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, TempoTotal) VALUES"
                                 " (:Id, 11, 0), (:Id, 14, 330)"),
                  {{"Id", id}});
        return id;
    }

    QString lista(const QString& sql, const SqlBinds& binds = {})
    {
        auto q = KyOpenQuery(dm.Connection, sql, binds);
        QStringList r;
        for (q->First(); !q->Eof(); q->Next())
            r << q->FieldAt(0).AsString();
        return r.join(QLatin1Char('|'));
    }

    // The audit rows written by hand: operation, entity, key, attribute and value.
    QString auditoria()
    {
        return lista(QStringLiteral("SELECT CONCAT_WS('/', Operacao, Entidade, Chave, Atributo, Valor) FROM"
                                    " Historico.Historico ORDER BY Id"));
    }
};

} // namespace alpTeste
