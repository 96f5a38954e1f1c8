/*
 * Edits the passengers of one ticket line in an in-memory table bound to a grid. The caller sets
 * the line, the quantity and the confirmed flag before showing the dialog; FormShow then copies
 * the stored passengers into the table once. The handlers wired in the constructor guard typing:
 * they limit the rows, lock stored rows and normalise CPF and name. Nothing reaches the database
 * until FormCloseQuery accepts an OK, when the whole table is handed over in one call.
 */
#include "uAlpTelevendaPassageiroDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "PassageirosTelevenda.h"
#include "uLayoutPagina.h"

#include <QScopeGuard>
#include <memory>

TFAlpTelevendaPassageiroDlg::TFAlpTelevendaPassageiroDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using namespace passageirosTelevenda;
    setObjectName(QStringLiteral("FAlpTelevendaPassageiroDlg"));
    setWindowTitle(QStringLiteral("Passageiros"));
    resize(520, 320);
    cdsPassageiro = new TKyClientDataSet(this);
    cdsPassageiro->setObjectName(QStringLiteral("cdsPassageiro"));
    cdsPassageiro->Criar({{.Nome = "Id", .Tipo = ftInteger, .Opcoes = coOculto},
                          {.Nome = "CPF", .Tipo = ftString, .Tamanho = 14, .Rotulo = "CPF", .Largura = 16},
                          {.Nome = "Nome", .Tipo = ftString, .Tamanho = 50, .Rotulo = "Nome", .Largura = 40}});
    cdsPassageiro->FieldByName("Nome").setRequired(true);
    // The handler writes the cleaned CPF back with setAsString, which does not come through
    // OnSetText again. A CPF whose name is found fills Nome as well; an unknown one leaves the
    // typed name alone.
    cdsPassageiro->FieldByName("CPF").OnSetText = [](Field& f, const QString& t) {
        const QString cpf = CPFDigitado(t);
        if (cpf.isEmpty()) {
            f.Clear();
            return;
        }
        f.setAsString(cpf);
        const QString nome = NomePorCPF(DM->Connection, cpf);
        if (!nome.isEmpty())
            f.dataSet()->FieldByName(QStringLiteral("Nome")).setAsString(nome);
    };
    cdsPassageiro->BeforeInsert = [this](DataSet& ds) {
        // Counts the rows already there: with Quantidade 2, the second insert sees 1 and passes,
        // the third sees 2 and is refused.
        if (ds.RecordCount() >= Quantidade)
            RaiseError(MensagemLimite(Quantidade));
    };
    // A confirmed tele-sale keeps the passengers it stored; those added now may still be corrected.
    cdsPassageiro->BeforeEdit = [this](DataSet& ds) {
        // A stored row has an Id and a row typed here has none yet, so the null test tells them
        // apart. EAbort cancels the edit without a message.
        if (Confirmada && !ds.FieldByName(QStringLiteral("Id")).IsNull())
            throw EAbort();
    };
    cdsPassageiro->BeforePost = [](DataSet& ds) {
        Field& nome = ds.FieldByName(QStringLiteral("Nome"));
        nome.setAsString(nome.AsString().toUpper());
    };
    dtsPassageiro = new TKyDataSource(cdsPassageiro, this);
    dtsPassageiro->setObjectName(QStringLiteral("dtsPassageiro"));
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Passageiros",
                        .Subtitle = "Cadastro de passageiros da televenda",
                        .Source = dtsPassageiro,
                        .Rows = {{.Kind = ckGrid, .Name = "grdPassageiro", .Into = &grdPassageiro}}});
    grdPassageiro->setCharCase(ecUpperCase);
    // Passengers go with their line, never from here.
    grdPassageiro->setExOptions(grdPassageiro->ExOptions() >> dgAllowDelete);
    setActiveControl(grdPassageiro);
}

void TFAlpTelevendaPassageiroDlg::FormShow()
{
    TFBaseDlg::FormShow();
    // A second show must not append the stored rows again.
    if (m_carregado)
        return;
    m_carregado = true;
    const DisabledControls quieto(*cdsPassageiro);
    // The stored rows come in as they are, whatever the quantity now allows.
    {
        // The limit is taken off while loading: with 3 stored rows and Quantidade 2 the third
        // Append would otherwise raise. The guard puts the handler back even when reading or
        // posting throws.
        auto antes = std::exchange(cdsPassageiro->BeforeInsert, nullptr);
        const auto religar = qScopeGuard([&]() noexcept { cdsPassageiro->BeforeInsert = std::move(antes); });
        for (const passageirosTelevenda::TPassageiro& p : passageirosTelevenda::Ler(DM->Connection, AlpPassagem_Id)) {
            cdsPassageiro->Append();
            cdsPassageiro->FieldByName("Id").setValue(p.Id);
            cdsPassageiro->FieldByName("CPF").setAsString(p.CPF);
            cdsPassageiro->FieldByName("Nome").setAsString(p.Nome);
            cdsPassageiro->Post();
        }
    }
    cdsPassageiro->First();
}

void TFAlpTelevendaPassageiroDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Posted before counting, so the row still being typed is included and its required name is
    // checked.
    if (cdsPassageiro->IsEditing())
        cdsPassageiro->Post();
    // Only too few rows are refused here; a surplus can come from the stored rows and is accepted.
    if (cdsPassageiro->RecordCount() < Quantidade) {
        InfoMsg(passageirosTelevenda::MensagemFaltam(Quantidade));
        CanClose = false;
        return;
    }
    std::vector<passageirosTelevenda::TPassageiro> passageiros;
    {
        // The walk moves the cursor, so the grid is kept quiet and its row restored afterwards.
        const DisabledControls quieto(*cdsPassageiro, DisabledControls::RestoreCursor);
        for (cdsPassageiro->First(); !cdsPassageiro->Eof(); cdsPassageiro->Next())
            passageiros.push_back({cdsPassageiro->FieldByName("Id").Value(),
                                   cdsPassageiro->FieldByName("CPF").AsString(),
                                   cdsPassageiro->FieldByName("Nome").AsString()});
    }
    passageirosTelevenda::Gravar(DM->Connection, AlpPassagem_Id, passageiros, Confirmada);
}

bool ExecutarPassageiroTelevendaDlg(int alpPassagemId, int quantidade, bool confirmada, QWidget* parent)
{
    std::unique_ptr<TFAlpTelevendaPassageiroDlg> dlg(CreateForm<TFAlpTelevendaPassageiroDlg>(parent));
    dlg->AlpPassagem_Id = alpPassagemId;
    dlg->Quantidade = quantidade;
    dlg->Confirmada = confirmada;
    return dlg->ShowModal() == mrOk;
}
