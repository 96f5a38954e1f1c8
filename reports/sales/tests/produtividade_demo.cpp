// The agency productivity statement: sold, refunded and replaced-voucher tickets with their
// discounts, the return sales, a dependent ticket of a replaced one left out, the parcels merged
// into their agency's row or in a row of their own, a returned parcel left out; the line-resource
// discounts of sold tickets by line; both forms' pages and their "Exportar".

#include "receita_apoio.h"

#include "DemoProdutividade.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "uAbridores.h"
#include "uDemoProdutividade.h"

#include <QApplication>

namespace receita {
namespace {

class Produtividade : public Receita {
protected:
    static int Passagem(TBilhete b, const char* modelo = nullptr, double autorizado = 0, double outro = 0)
    {
        Vender(b);
        const int id = KyScalar(C(), QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
        if (modelo)
            KyExecSQL(C(), QStringLiteral("UPDATE RoDaz.MVDQA50 SET Modelo = LPAD(:M, 10, ' ') WHERE Id = :Id"),
                      {{"M", QString::fromLatin1(modelo)}, {"Id", id}});
        for (auto [tipo, valor] : {std::pair{"Autorizado", autorizado}, {"Recurso", outro}})
            if (valor > 0)
                KyExecSQL(C(),
                          QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete,"
                                         " Tipo, ValorDesconto) SELECT 1, Codigo, TRIM(Modelo), TRIM(Serie), Bilhete,"
                                         " :T, :V FROM RoDaz.MVDQA50 WHERE Id = :Id"),
                          {{"T", QString::fromLatin1(tipo)}, {"V", valor}, {"Id", id}});
        return id;
    }
    static void Encomenda(int agencia, double valor, bool devolvida = false)
    {
        KyExecSQL(C(),
                  QStringLiteral("INSERT INTO Encomenda (Confirmada, DataRegistro, Seccionamento_Id_AgenciaEmitente,"
                                 " ValorTarifa) VALUES (1, '2025-03-12', :A, :V)"),
                  {{"A", agencia}, {"V", valor}});
        if (devolvida)
            KyExecSQL(C(), QStringLiteral("INSERT INTO EncomendaDevolucao (Encomenda_Id) VALUES (LAST_INSERT_ID())"));
    }
    static QStringList Linhas_(TKyClientDataSet& d)
    {
        QStringList r;
        for (d.First(); !d.Eof(); d.Next()) {
            QStringList c;
            for (const char* f : {"Agencia", "Passagem", "Desconto", "PassagemComDesconto", "PassagemDevolvida",
                                  "PassagemComRetorno", "EncomendaExpress"})
                c << d.FieldByName(f).DisplayText();
            r << c.join(u'|');
        }
        return r;
    }
};

TEST_F(Produtividade, TicketsAndParcelsPerAgency)
{
    const TDateTime dia = Dia(2025, 3, 10);
    Passagem({.Linha = "00100", .Venda = dia, .Tarifa = 100}, nullptr, 10, 5);
    Passagem({.Linha = "00100", .Venda = dia, .Tarifa = 50, .SitBilh = "D"});
    Passagem({.Linha = "00100", .Venda = dia, .Tarifa = 30, .SitBilh = "S"}, "VOUCHER");
    Passagem({.Linha = "00100", .Venda = dia, .Tarifa = 20, .Des = "0001"});
    // A replaced ticket (not a voucher) counts as sold, without its discounts; the ticket issued
    // in its place is left out.
    const int substituida = Passagem({.Linha = "00100", .Venda = dia, .Tarifa = 40, .SitBilh = "S"}, nullptr, 3);
    const int nova = Passagem({.Linha = "00100", .Venda = dia, .Tarifa = 45});
    KyExecSQL(C(),
              QStringLiteral("INSERT INTO PassagemVinculo (Passagem_Id_Principal, Passagem_Id_Vinculada, Tipo)"
                             " VALUES (:P, :V, 3)"),
              {{"P", substituida}, {"V", nova}});
    // Cancelled, a courtesy model, a type not counted, another month: nowhere.
    Passagem({.Linha = "00100", .Venda = dia, .Tarifa = 900, .SitBilh = "C"});
    Passagem({.Linha = "00100", .Venda = dia, .Tarifa = 900}, "CORTESIA");
    Passagem({.Linha = "00100", .Venda = dia, .Tarifa = 900, .TipoBilh = "05"});
    Passagem({.Linha = "00100", .Venda = Dia(2025, 4, 1), .Tarifa = 900});
    Encomenda(1, 7);
    Encomenda(2, 18);
    Encomenda(2, 99, true);
    TKyClientDataSet d;
    ProcessarProdutividade(d, C(), {.DataInicial = Dia(2025, 3, 1), .DataFinal = Dia(2025, 3, 31)});
    // Gross: 100 + 20 + 40 sold, 30 voucher, 50 refunded, less 5; net less the 10 authorized;
    // returns: the voucher and the ticket bound to its agency.
    EXPECT_EQ(Linhas_(d), (QStringList{"0001 - JOINVILLE|235,00|10,00|225,00|50,00|50,00|7,00",
                                       "0002 - SAO BENTO|0,00|0,00|0,00|0,00|0,00|18,00"}));
    ProcessarProdutividade(
        d, C(),
        {.Agencia_Codigo = QStringLiteral("0002"), .DataInicial = Dia(2025, 3, 1), .DataFinal = Dia(2025, 3, 31)});
    EXPECT_EQ(d.RecordCount(), 1);
}

TEST_F(Produtividade, LineResourceDiscountsOfSoldTickets)
{
    KyExecSQL(C(),
              QStringLiteral("INSERT INTO RoDaz.Desconto (Id, Agencia, DataGravacao) VALUES (1, '0001', '2025-03-05'),"
                             " (2, '0002', '2025-05-05')"));
    const auto item = [](int desconto, const char* bilhete, const char* tipo, double valor) {
        KyExecSQL(
            C(),
            QStringLiteral("INSERT INTO RoDaz.DescontoItem (Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo,"
                           " ValorDesconto) VALUES (:D, '00001', 'BPR', '1', :B, :T, :V)"),
            {{"D", desconto}, {"B", QString::fromLatin1(bilhete)}, {"T", QString::fromLatin1(tipo)}, {"V", valor}});
    };
    Vender({.Linha = "00100", .Venda = Dia(2025, 3, 5), .Tarifa = 10, .Bilhete = "0000000101"});
    Vender({.Linha = "00200", .Venda = Dia(2025, 3, 5), .Tarifa = 10, .Bilhete = "0000000102"});
    Vender({.Linha = "00100", .Venda = Dia(2025, 3, 5), .Tarifa = 10, .SitBilh = "C", .Bilhete = "0000000103"});
    Vender({.Linha = "00100", .Venda = Dia(2025, 3, 5), .Tarifa = 10, .Bilhete = "0000000104"});
    item(1, "101", "Recurso", 3);
    item(1, "102", "Recurso", 4);
    item(1, "103", "Recurso", 5);
    item(1, "101", "Autorizado", 6);
    item(2, "104", "Recurso", 7);
    auto q = AbrirDescontoRecursoPorLinha(C(), {.DataInicial = Dia(2025, 3, 1), .DataFinal = Dia(2025, 3, 31)});
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldByName("Linha").AsString() + u'|' + q->FieldByName("Agencia").AsString() + u'|'
                 + q->FieldByName("Valor").DisplayText();
    EXPECT_EQ(r, (QStringList{"00200|0001 - JOINVILLE|4,00", "00100|0001 - JOINVILLE|3,00"}));
    EXPECT_EQ(q->FieldByName("Valor").DisplayLabel(), QStringLiteral("R$ Valor"));
    q = AbrirDescontoRecursoPorLinha(
        C(), {.Linha_Codigo = QStringLiteral("00100"), .DataInicial = Dia(2025, 3, 1), .DataFinal = Dia(2025, 3, 31)});
    EXPECT_EQ(q->RecordCount(), 1);
}

TEST_F(Produtividade, TheFormsLoadAndExport)
{
    Passagem({.Linha = "00100", .Venda = TDateTime::today(), .Tarifa = 100});
    RegistrarDemoProdutividade();
    Abridor(QStringLiteral("ExibirDemoProdutividade"))();
    Abridor(QStringLiteral("ExibirDemoProdutividade"))();
    QList<TFDemoProdutividade*> abertos;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<TFDemoProdutividade*>(w))
            abertos << c;
    ASSERT_EQ(abertos.size(), 2);
    TFDemoProdutividade* f = abertos.first();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Demonstrativo de produtividade por agência"));
    ASSERT_EQ(kyforms::Erro([&] { f->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(f->Assistente->activePage(), f->pagDados);
    ASSERT_TRUE(f->cdsDados);
    EXPECT_EQ(f->cdsDados->RecordCount(), 1);
    EXPECT_EQ(f->Assistente->button(TKyJvWizardButtonKind::Start)->text(), QStringLiteral("Exportar"));
    EXPECT_EQ(f->grdDados->ColumnCount(), 7);

    Abridor(QStringLiteral("ExibirRelatorioDescontoRecursoPorLinha"))();
    TFormRelatorioDescontoRecursoPorLinha* r = ExibirRelatorioDescontoRecursoPorLinha();
    EXPECT_EQ(r->edtDataInicial->AsDate(), TDateTime::today().addDays(-30));
    EXPECT_EQ(r->edtDataFinal->AsDate(), TDateTime::today().addDays(30));
    r->edtLinha_Codigo->setText(QStringLiteral("999"));
    EXPECT_EQ(kyforms::Erro([&] { r->Assistente->selectNextPage(); }),
              QStringLiteral("Linha não cadastrada ou indisponível: 00999"));
    r->edtLinha_Codigo->setText(QString());
    ASSERT_EQ(kyforms::Erro([&] { r->Assistente->selectNextPage(); }), std::nullopt);
    EXPECT_EQ(r->Assistente->activePage(), r->pagResultado);
    ASSERT_TRUE(r->Q);
    EXPECT_TRUE(r->Q->IsEmpty());
}

} // namespace
} // namespace receita
