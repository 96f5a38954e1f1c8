/*
 * Receives pouches at their destination in two steps: choosing a shipment from the pending list,
 * then checking its items and confirming. AtualizarRemessas queries the list, and CarregarItens
 * copies the chosen shipment's items into the in-memory cdsItem while keeping the same rows in
 * FMostrados. Receber reads the items again and compares them with FMostrados, so that what is
 * received is what the user saw. The list is then refreshed for the next shipment.
 */
#include "uRemessaMaloteRec.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "KyZQuery.h"
#include "RemessaEstoque.h"
#include "RemessaMalote.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uConsProdutoIndividual.h"
#include "uLayoutPagina.h"

// The header fields on the items page read dtsRemessa, not the item dataset, so they follow the
// shipment selected in the list. They have data only after AtualizarRemessas has attached a query.
TFRemessaMaloteRec::TFRemessaMaloteRec(QWidget* AOwner) : TFBaseRecebimento(AOwner)
{
    setObjectName(QStringLiteral("FRemessaMaloteRec"));
    setWindowTitle(QStringLiteral("Recebimento de remessa de malote"));
    BotaoNavegador(navRemessa, {.Name = "navRemessaConsultaIndividual",
                                .Caption = "Consulta individual",
                                .Icon = QStyle::SP_FileDialogContentsView})
        ->OnClick = [this](QObject*) { navRemessaConsultaIndividualClick(); };
    // clang-format off
    MontarPaginaItens({
            {.Kind = ckNavigator, .Name = "navItem", .Into = &navItem},
            LinhaLeitura({.Name = "edRemessa_Id", .Field = "Id", .Caption = "Id", .Width = 8, .Source = dtsRemessa}),
            LinhaLeitura({.Name = "edtRemessa_DataRemessa", .Field = "DataRemessa", .Caption = "Data emissão",
                .Width = 11, .Beside = true, .Source = dtsRemessa}),
            LinhaLeitura({.Name = "edtRemessa_HoraRemessa", .Field = "HoraRemessa", .Caption = "Hora emissão",
                .Width = 8, .Beside = true, .Source = dtsRemessa}),
            {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem},
        });
    // clang-format on
}

void TFRemessaMaloteRec::FormCreate()
{
    TFBaseRecebimento::FormCreate();
    // cdsItem is filled by code and not by a query, so its fields are declared here, under the
    // names CarregarItens writes to. The two ids are part of the record but hidden from the grid.
    cdsItem->Criar({{"Id", ftInteger, 0, "Id", 0},
                    {"Embalagem_Id", ftInteger, 0, "Embalagem_Id", 0},
                    {"Embalagem", ftString, 15, "Embalagem", 16},
                    {"NomeRemetente", ftString, 30, "Remetente", 27},
                    {"NomeDestinatario", ftString, 30, "Destinatário", 27},
                    {"Quantidade", ftInteger, 0, "Quantidade", 8}});
    cdsItem->FieldByName("Id").setVisible(false);
    cdsItem->FieldByName("Embalagem_Id").setVisible(false);
}

void TFRemessaMaloteRec::AtualizarRemessas()
{
    // The data source is detached first because assigning QRemessa releases the previous query;
    // left attached, it would point to a dataset that no longer exists. It is attached again once
    // the new fields are labelled.
    dtsRemessa->setDataSet(nullptr);
    // Lists what is in transit to this destination: confirmed, not yet received and not reversed.
    // With an unknown destination code the subquery gives NULL, the comparison matches nothing and
    // the list is empty.
    QRemessa = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT RemessaMalote.Id, RemessaMalote.NumeroMalote, RemessaMalote.DataRemessa, RemessaMalote.HoraRemessa,
               Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,
               CONCAT(Origem.Codigo, ' - ', Origem.Nome) AS SeccOrigem
          FROM RemessaMalote
          JOIN Produto ON Produto.Id = RemessaMalote.Produto_Id
          JOIN Seccionamento AS Origem ON Origem.Id = RemessaMalote.Seccionamento_Id_Origem
         WHERE RemessaMalote.Confirmada <> 0
           AND RemessaMalote.DataRecebimento IS NULL
           AND RemessaMalote.Seccionamento_Id_Destino = (SELECT Id FROM Seccionamento WHERE Codigo = :SeccDestino_Codigo)
           AND NOT EXISTS(SELECT 1 FROM EstornoRemessaMalote WHERE EstornoRemessaMalote.RemessaMalote_Id = RemessaMalote.Id)
         ORDER BY RemessaMalote.Id)"),
                           {{"SeccDestino_Codigo", edtSeccDestino_Codigo->Text().trimmed()}});
    estoque::RotularCampos(*QRemessa, {{"Id", "Id", 8},
                                       {"NumeroMalote", "Nº malote", 10},
                                       {"DataRemessa", "Data remessa", 10},
                                       {"HoraRemessa", "Hora remessa", 5},
                                       {"SeccOrigem", "Seccionamento de origem", 30}});
    // In this format nn stands for minutes, so 14:05:30 is shown as 14:05.
    QRemessa->FieldByName("HoraRemessa").setDisplayFormat(QStringLiteral("hh:nn"));
    // The product columns are hidden but must stay in the query: the individual lookup takes the
    // product code from here.
    QRemessa->FieldByName("Produto_Codigo").setVisible(false);
    QRemessa->FieldByName("Produto_Descricao").setVisible(false);
    dtsRemessa->setDataSet(QRemessa.get());
    HabilitarPaginas();
    AtualizarBotoes();
}

QStringList TFRemessaMaloteRec::lerItens(int Id) const
{
    // Each item becomes one line of six values, used both to fill the grid and to detect changes.
    // The ORDER BY matters for the comparison: the same items in another order would look like a
    // change.
    const auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT RemessaMaloteItem.Id, RemessaMaloteItem.Embalagem_Id, Embalagem.Descricao AS Embalagem_Nome,
               RemessaMaloteItem.NomeRemetente, RemessaMaloteItem.NomeDestinatario, RemessaMaloteItem.Quantidade
          FROM RemessaMaloteItem
          LEFT JOIN Embalagem ON Embalagem.Id = RemessaMaloteItem.Embalagem_Id
         WHERE RemessaMaloteItem.RemessaMalote_Id = :Remessa_Id
         ORDER BY RemessaMaloteItem.Id)"),
                               {{"Remessa_Id", Id}});
    QStringList r;
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList c;
        for (const char* f :
             {"Id", "Embalagem_Id", "Embalagem_Nome", "NomeRemetente", "NomeDestinatario", "Quantidade"})
            c << q->FieldByName(QLatin1String(f)).AsString();
        // The separator is a control character, so names containing commas, dashes or spaces still
        // split back into the same six parts.
        r << c.join(QChar(0x1f));
    }
    return r;
}

void TFRemessaMaloteRec::CarregarItens()
{
    const DisabledControls quieto(*cdsItem, DisabledControls::FirstRecord);
    cdsItem->EmptyDataSet();
    // Cleared before the early return, so that with no shipment selected neither the grid nor the
    // snapshot keeps the previous one's items.
    FMostrados.clear();
    const int id = RemessaAtual();
    if (id == 0)
        return;
    FMostrados = lerItens(id);
    for (const QString& linha : FMostrados) {
        // The positions follow the order of the names in lerItens. QString::split keeps empty
        // parts by default, so an item with a blank name still yields six values and c[5] exists.
        const QStringList c = linha.split(QChar(0x1f));
        cdsItem->Append();
        cdsItem->FieldByName("Id").setAsString(c[0]);
        cdsItem->FieldByName("Embalagem_Id").setAsString(c[1]);
        cdsItem->FieldByName("Embalagem").setAsString(c[2]);
        cdsItem->FieldByName("NomeRemetente").setAsString(c[3]);
        cdsItem->FieldByName("NomeDestinatario").setAsString(c[4]);
        cdsItem->FieldByName("Quantidade").setAsString(c[5]);
        cdsItem->Post();
    }
}

void TFRemessaMaloteRec::VerificarRecebimento()
{
    const int id = RemessaAtual();
    // A shipment with no items on screen is refused as well, before the database is asked whether
    // it can be received.
    if (id == 0 || cdsItem->IsEmpty())
        RaiseError(estoque::SNenhumRegistro);
    TOperacoesRemessaMalote(DM->Connection).VerificarRecebimento(id);
}

void TFRemessaMaloteRec::navItemReceberClick()
{
    // Checked before the question and the password, so the user is not asked to confirm a receipt
    // that would be refused. No is the default answer, and declining either step changes nothing.
    VerificarRecebimento();
    if (MessageDlgDef(QStringLiteral("Confirma o recebimento da remessa?"), mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    Receber();
}

void TFRemessaMaloteRec::Receber()
{
    const int id = RemessaAtual();
    {
        TKyWaitDlg espera;
        espera.Show(estoque::SAguardeProcessando);
        // The check is repeated because time has passed in the two dialogs, during which another
        // user may have changed the shipment.
        VerificarRecebimento();
        // The lists are compared line by line, so an added, removed or edited item is noticed: a
        // quantity going from 3 to 4 is enough to stop the receipt.
        if (lerItens(id) != FMostrados)
            RaiseError(estoque::SAlteradosNoServidor);
        // The header is read again under its lock inside the receipt's transaction.
        TOperacoesRemessaMalote(DM->Connection).Receber(id);
    }
    // Reached only if nothing above raised. The inner block has ended by now, so the wait dialog
    // is gone before this message appears.
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    Assistente->setActivePage(pagRemessa);
    AtualizarRemessas();
}

void TFRemessaMaloteRec::navRemessaConsultaIndividualClick()
{
    if (RemessaAtual() == 0)
        RaiseError(estoque::SNenhumRegistro);
    const long long numero = QRemessa->FieldByName("NumeroMalote").AsInt64();
    // The lookup takes a range of numbers, and the pouch is a single one, so its number is both
    // start and end: pouch 57 is looked up as 57 to 57.
    ExibirConsProdutoIndividual(QRemessa->FieldByName("Produto_Codigo").AsString(), numero, numero);
}

TFRemessaMaloteRec* ExibirRemessaMaloteRec()
{
    return ShowForm<TFRemessaMaloteRec>(nullptr);
}
