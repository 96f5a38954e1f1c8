#pragma once

// What the movement statement's tests share on top of the closings': the two agencies in the
// Paraná CEEM's pole, the bus station also in a Santa Catarina pole, the road gateway, and
// helpers for a legacy voucher ticket with its sale, an online item with its road leg and
// components, and a sale's payments.

#include "DateTime.h"
#include "KyDBClient.h"
#include "MovimentoFinanceiro.h"

#include "fechamento_apoio.h"

namespace agencia {

class DemonstrativoTeste : public FechamentoTeste {
protected:
    void SetUp() override
    {
        FechamentoTeste::SetUp();
        for (const char* sql : {
                 "UPDATE Seccionamento SET Pessoa_Id_Emitente = 10",
                 "INSERT INTO CEEM (Id, Codigo, Descricao) VALUES (1, '01', 'PARANÁ'), (2, '02', 'SANTA CATARINA')",
                 "INSERT INTO Polo (Id, Descricao, CEEM_Id) VALUES (1, 'CURITIBA', 1), (2, 'JOINVILLE', 2)",
                 "INSERT INTO PoloSeccionamento (Polo_Id, Seccionamento_Id) VALUES (1, 2), (1, 3), (2, 3)",
                 "INSERT INTO KyPassagem.Gateway (Id, Description, Category, Type) VALUES (1, 'GATEWAY', 'road', "
                 "'api')",
             })
            Exec(QString::fromUtf8(sql));
    }

    // A sale of the agency on the day, confirmed unless told.
    static void Venda(int id, const char* dia, int agencia = kCentro, int confirmada = 1, const char* sistema = nullptr)
    {
        Exec(QStringLiteral("INSERT INTO Venda (Id, Tipo, Confirmada, DataOperacao, Seccionamento_Id, Sistema)"
                            " VALUES (:I, 'Venda', :C, :D, :S, :Sis)"),
             {{"I", id},
              {"C", confirmada},
              {"D", QString::fromLatin1(dia)},
              {"S", agencia},
              {"Sis", sistema ? Variant(QString::fromLatin1(sistema)) : Variant::null()}});
    }
    static void Pagamento(int venda, const char* tipo, const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO VendaPagamento (Venda_Id, Tipo, Valor) VALUES (:V, :T, :Valor)"),
             {{"V", venda}, {"T", QString::fromUtf8(tipo)}, {"Valor", QString::fromLatin1(valor)}});
    }
    // A voucher ticket of the agency code sold on the day and time for the fare (operated by
    // company 00001), in the sale when one is given; returns its id.
    static int Voucher(const char* bilhete, const char* tarifa, int venda = 0, const char* dia = "2026-03-10",
                       const char* hora = "10:00:00", const char* agencia = "0002", const char* situacao = "N")
    {
        Exec(QStringLiteral("INSERT INTO RoDaz.MVDQA50 (Codigo, Empresa, Modelo, Serie, Bilhete, TipoBilh, SitBilh,"
                            " CodAgExt, CodOrig, CodDes, Venda, Hora, Viagem, HorPart, NomePass, Tarifa, TaxaEmb)"
                            " VALUES ('00001', '00001', '   VOUCHER', '    1', :B, '01', :Sit, :A, '0002', '0003',"
                            " :D, :H, '2026-03-20', '08:30:00', 'MARIA', :T, 0)"),
             {{"B", QString::fromLatin1(bilhete)},
              {"Sit", QString::fromLatin1(situacao)},
              {"A", QString::fromLatin1(agencia)},
              {"D", QString::fromLatin1(dia)},
              {"H", QString::fromLatin1(hora)},
              {"T", QString::fromLatin1(tarifa)}});
        const int id = kyforms::UltimoId();
        if (venda)
            Exec(QStringLiteral("INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (:V, :P)"),
                 {{"V", venda}, {"P", id}});
        return id;
    }
    // An online item of the sale, created on the day, of the fare and administration fee, with
    // its states.
    static int ItemGateway(int venda, const char* tarifa, const char* taxa, const char* criado = "2026-03-10 11:00:00",
                           std::initializer_list<const char*> estados = {"confirmed"})
    {
        Exec(QStringLiteral("INSERT INTO KyPassagem.VendaItemGateway (VendaId, Gateway_Id, Localizador,"
                            " DistribusionBookingNumber, DataHoraCriacao) VALUES (:V, 1, ' LOC1 ', 'BK1', :C)"),
             {{"V", venda}, {"C", QString::fromLatin1(criado)}});
        const int id = kyforms::UltimoId();
        Exec(QStringLiteral("INSERT INTO KyPassagem.RodoviarioViagemItem (Pessoa_Empresa_Id, Seccionamento_Id_Origem,"
                            " Seccionamento_Id_Destino, DataHoraSaida) VALUES (10, 2, 3, '2026-03-20 08:30:00')"));
        const int viagem = kyforms::UltimoId();
        Exec(QStringLiteral("INSERT INTO KyPassagem.VendaItemRodoviario (VendaItemGateway_Id, RodoviarioViagemItem_Id,"
                            " NumeroBilhete, DataHoraPartida) VALUES (:I, :V, '777', '2026-03-20 08:30:00')"),
             {{"I", id}, {"V", viagem}});
        Exec(QStringLiteral("INSERT INTO KyPassagem.VendaItemUtilizador (VendaItemGatewayId, PrimeiroNome, UltimoNome)"
                            " VALUES (:I, ' JOÃO ', 'SILVA ')"),
             {{"I", id}});
        Exec(QStringLiteral("INSERT INTO KyPassagem.VendaItemComponente (VendaItem_Id, VendaItem_Tipo, Tipo, Valor)"
                            " VALUES (:I, 'VendaItemGateway', 'tariff', :T),"
                            " (:I, 'VendaItemGateway', 'administrate_tax', :A)"),
             {{"I", id}, {"T", QString::fromLatin1(tarifa)}, {"A", QString::fromLatin1(taxa)}});
        for (const char* e : estados)
            Exec(QStringLiteral("INSERT INTO KyPassagem.VendaItemStatus (VendaItem_Id, VendaItem_Tipo, Status)"
                                " VALUES (:I, 'VendaItemGateway', :S)"),
                 {{"I", id}, {"S", QString::fromLatin1(e)}});
        return id;
    }

    static demonstrativo::TParametrosDemonstrativo Periodo(const char* de = "2026-03-01",
                                                           const char* ate = "2026-03-31")
    {
        demonstrativo::TParametrosDemonstrativo p;
        p.Filtro.DataInicial = QDate::fromString(QString::fromLatin1(de), Qt::ISODate);
        p.Filtro.DataFinal = QDate::fromString(QString::fromLatin1(ate), Qt::ISODate);
        return p;
    }
    static SqlConnection& Leitura() { return kyforms::DmDeTeste().ConnectionLeitura; }
};

// "campo=valor" of the fields for every row of the list, rows joined by "|" and fields by " ".
inline QString Linhas(TKyClientDataSet& l, std::initializer_list<const char*> campos)
{
    QStringList r;
    for (l.First(); !l.Eof(); l.Next()) {
        QStringList c;
        for (const char* f : campos)
            c << l.FieldByName(QString::fromLatin1(f)).AsString();
        r << c.join(QLatin1Char(' '));
    }
    return r.join(QLatin1Char('|'));
}

} // namespace agencia
