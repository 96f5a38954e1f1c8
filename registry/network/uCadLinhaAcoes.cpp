// The line registry's actions on the whole current line, from the master's menu: the kilometres
// of its sections, the stored report of its stretches, the text print of its operational scheme,
// the regeneration of its (or every line's) kilometres and times and its copy under a new code;
// and the deletion of a line with every row that hangs from it, in the line's own transaction.

#include "DataModule.h"
#include "Exception.h"
#include "KyConnect.h"
#include "KyDBUtils.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "KyZQuery.h"
#include "LinhaAcoes.h"
#include "LinhaItinerarios.h"
#include "TextPrint.h"
#include "uCadLinha.h"
#include "uConsultaDlg.h"
#include "uRSClientZeos.h"
#include "uRSImprimirZeos.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace {

// Passed to setRelatorio to pick the stored report that mniRelKmTrechoLinhaClick runs, so it has
// to match the number that report is stored under.
constexpr int KRelatorioKmTrechoLinha = 22;

// Sets the pitch and its flag together and leaves the other style members at their defaults. Used
// as passo(20) for the stamp and page number and passo(17) for the field rows.
TextJobStyle passo(int cpi)
{
    return {.hasPitch = true, .cpi = cpi};
}

const TextJobStyle SNegrito{.bold = true};

} // namespace

// Appends to popMestre, so that menu must exist before this runs. The order of the calls is the
// order on screen, which is why the separators go N1, N3, N2: their names do not follow their
// position.
void TFCadLinha::construirMenuLinha()
{
    // Creates one action in the given menu and ties it to a member function taking no arguments.
    // Items without a shortcut get the default empty key sequence.
    const auto item = [this](QMenu* menu, const char* nome, const char* texto, void (TFCadLinha::*acao)(),
                             const QKeySequence& atalho = {}) {
        QAction* a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(atalho);
        // Like the base's items, the shortcut acts through the form's keys on the first page.
        a->setShortcutContext(Qt::WidgetShortcut);
        // acao is captured by value because the parameter is gone by the time the action fires.
        KyConnect(a, &QAction::triggered, this, [this, acao] { (this->*acao)(); });
        return a;
    };
    const auto separador = [this](const char* nome) {
        popMestre->addSeparator()->setObjectName(QString::fromLatin1(nome));
    };
    // The menu and the action that represents it in popMestre share one object name, so a lookup
    // by name works for either type.
    const auto submenu = [this](const char* nome, const char* texto) {
        QMenu* m = popMestre->addMenu(QString::fromUtf8(texto));
        m->setObjectName(QString::fromLatin1(nome));
        m->menuAction()->setObjectName(QString::fromLatin1(nome));
        return m;
    };
    separador("N1");
    mniCons = submenu("mniCons", "Consultas");
    mniConsKmSecc = item(mniCons, "mniConsKmSecc", "Km dos seccionamentos", &TFCadLinha::mniConsKmSeccClick);
    mniRel = submenu("mniRel", "Relatórios");
    mniRelKmTrechoLinha =
        item(mniRel, "mniRelKmTrechoLinha", "Km dos trechos da linha", &TFCadLinha::mniRelKmTrechoLinhaClick);
    separador("N3");
    mniLinhaImprimir = item(popMestre, "mniLinhaImprimir", "Imprimir", &TFCadLinha::mniLinhaImprimirClick);
    separador("N2");
    mniProcessarKmTempo = item(popMestre, "mniProcessarKmTempo", "Processar km e tempos",
                               &TFCadLinha::mniProcessarKmTempoClick, QKeySequence(Qt::Key_F9));
    mniClonarLinha = item(popMestre, "mniClonarLinha", "Clonar esta linha", &TFCadLinha::mniClonarLinhaClick);
}

// ---- Queries and report

void TFCadLinha::mniConsKmSeccClick()
{
    // Holds the index of the chosen item, in the order the items are listed below: 0 is Ida, 1 is
    // Volta. The query parameter is derived from it, so reordering the list would swap the
    // directions.
    int sentido = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Sentido"), {QStringLiteral("Ida"), QStringLiteral("Volta")},
                                   sentido))
        return;
    // The joins are all inner, so a section without a LinhaKmTempo row for the chosen direction
    // drops out of the list. KmDesvio is computed here, not stored: a KmTotal of 120.0 with a
    // KmPercurso of 112.5 shows 7.5.
    auto q = KyOpenQuery(
        *dsMestre->Connection(), QStringLiteral(R"(
        SELECT Seccionamento.Codigo, Seccionamento.Nome, LinhaKmTempo.KmPercurso, LinhaKmTempo.KmTotal,
               LinhaKmTempo.KmTotal - LinhaKmTempo.KmPercurso AS KmDesvio
          FROM Linha
          JOIN ItinerarioLinhaRota ON ItinerarioLinhaRota.Linha_Id = Linha.Id
          JOIN Rota ON Rota.Id = ItinerarioLinhaRota.Rota_Id
          JOIN ComplementoRota ON ComplementoRota.Rota_Id = Rota.Id
          JOIN LinhaKmTempo ON LinhaKmTempo.ItinerarioLinhaRota_Id = ItinerarioLinhaRota.Id
               AND LinhaKmTempo.ComplementoRota_Id = ComplementoRota.Id
          JOIN Seccionamento ON Seccionamento.Id = ComplementoRota.Seccionamento_Id
         WHERE Linha.Id = :Linha_Id
           AND LinhaKmTempo.Sentido = :Sentido
         ORDER BY LinhaKmTempo.KmPercurso)"),
        {{"Linha_Id", Linha_Id()}, {"Sentido", sentido == 0 ? QStringLiteral("Ida") : QStringLiteral("Volta")}});
    SetFieldDisplay(*q, QStringLiteral("Codigo"), QStringLiteral("Código"), 8, QString());
    SetFieldDisplay(*q, QStringLiteral("Nome"), QStringLiteral("Nome"), 30, QString());
    for (const auto& [campo, rotulo] :
         {std::pair{"KmPercurso", "Km percurso"}, {"KmTotal", "Km total"}, {"KmDesvio", "Total desvios"}})
        SetFieldDisplay(*q, QString::fromLatin1(campo), QString::fromUtf8(rotulo), 10, QStringLiteral("#,##0.0"));
    // The dialog gets only a raw pointer; q keeps ownership and closes the query when this method
    // ends.
    ConsultaDlg(q.get(), 500, 500, QStringLiteral("Km dos seccionamentos"),
                QStringLiteral("Km percurso é a distância do seccionamento ao início da linha. Km total é a soma do "
                               "percurso com os desvios."));
}

// The save check comes first so that pending edits are settled before the report reads the stored
// rows. The empty check follows it, because without a current line there is no code to hand over.
void TFCadLinha::mniRelKmTrechoLinhaClick()
{
    VerificarSalvar();
    if (Linha_Id() == 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    TRSClientZeos rs;
    rs.setConnection(dsMestre->Connection());
    rs.setRelatorio(KRelatorioKmTrechoLinha);
    // The report identifies the line by its code, not by its id.
    rs.ParamByName("Linha").setAsString(dsMestre->FieldByName("Codigo").AsString());
    rs.Execute();
}

// ---- Print

void TFCadLinha::mniLinhaImprimirClick()
{
    Imprimir();
}

// Builds the whole job first and previews it afterwards. The inner block ends the wait dialog's
// life before the preview opens, and also when MontarImpressao throws.
void TFCadLinha::Imprimir()
{
    TextJob job;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Configurando impressão..."));
        MontarImpressao(job, QDateTime::currentDateTime());
        espera.Close();
    }
    TextPreviewOptions opcoes;
    // The title is set inside MontarImpressao, so the caption can only be read after that call.
    opcoes.caption = job.settings().title;
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

// Runs through the job's onNewPage callback and fills rows 1 to 9 at fixed positions, leaving row
// 8 blank. It reads dsMestre's current row, so the master must stay on the same line until the job
// is finished.
void TFCadLinha::ImprimirCabecalho(TextJob& Job, int Pagina, const QDateTime& Agora)
{
    TKyZDataSet* m = dsMestre;
    const auto campo = [m](const char* nome) { return m->FieldByName(nome).AsString(); };
    Linha = 1;
    Job.print(1, 1,
              QStringLiteral("Data e hora de impressão: ") + Agora.toString(QStringLiteral("dd/MM/yyyy"))
                  + QStringLiteral(" às ") + Agora.toString(QStringLiteral("HH:mm")),
              passo(20));
    // Right alignment makes column 80 the end of the text. The page number is padded to three
    // digits, so page 7 prints as 007.
    Job.print(1, 80, QStringLiteral("Página: ") + IntToStrZero(Pagina, 3), passo(20), {}, TextAlign::Right);
    Job.print(2, 40, QStringLiteral("Esquema operacional - Linha"), {.bold = true, .expanded = true}, {},
              TextAlign::Center);
    Job.print(3, 1, ReplicateChar(QLatin1Char('='), 80));
    // PadCenter widens the five letters to eleven characters, three blanks on each side, before
    // the text is centred on column 40.
    Job.print(4, 40, PadCenter(QStringLiteral("LINHA"), 11), SNegrito, {}, TextAlign::Center);
    const TextJobStyle c17 = passo(17);
    Job.print(5, 1, QStringLiteral("Código da linha: ") + campo("Codigo"), c17);
    Job.print(5, 30, QStringLiteral("Tipo: ") + campo("Tipo"), c17);
    Job.print(5, 45,
              QStringLiteral("Empresa: ") + campo("Empresa_Codigo") + QStringLiteral(" - ")
                  + campo("Empresa_NomeUsual"),
              c17);
    Job.print(6, 1, QStringLiteral("Poder concedente: ") + campo("PoderConcedente_Descricao"), c17);
    Job.print(6, 30, QStringLiteral("Sentido: ") + campo("Sentido"), c17);
    Job.print(6, 45, QStringLiteral("Situação: ") + campo("Situacao"), c17);
    Job.print(7, 1,
              QStringLiteral("Origem: ") + campo("SeccInicial_Codigo") + QStringLiteral(" - ")
                  + campo("SeccInicial_Nome"),
              c17);
    Job.print(7, 45,
              QStringLiteral("Destino: ") + campo("SeccFinal_Codigo") + QStringLiteral(" - ") + campo("SeccFinal_Nome"),
              c17);
    Job.print(9, 1, ReplicateChar(QLatin1Char('-'), 80));
    // Row 10 is the first body row. The sections print wherever Linha points, so this value is
    // what keeps them below the header on each page.
    Linha = 10;
}

// Moves to the next row and breaks the page once that row would be the last but one. With 66
// lines, after row 64 is printed Linha becomes 65, 65 + 1 equals 66 and a new page starts, whose
// header puts Linha back at 10.
void TFCadLinha::proximaLinhaQuebrando(TextJob& Job)
{
    ++Linha;
    if (Job.settings().lines == Linha + 1)
        Job.newPage();
}

// Prints the sections in a fixed order, with Linha as the shared cursor between the header, the
// section titles and the rows. Callers pass the time in, so the same line and time give the same
// header text.
void TFCadLinha::MontarImpressao(TextJob& Job, const QDateTime& Agora)
{
    Linha = 1;
    TextJobSettings ajustes;
    // Code 0123 with id 45 gives linha_0123_id_45. Imprimir reuses it as the preview's caption.
    ajustes.title = QStringLiteral("linha_") + dsMestre->FieldByName("Codigo").AsString() + QStringLiteral("_id_")
                    + dsMestre->FieldByName("Id").AsString();
    // Installed before open so that a page started there already gets its header. Agora is copied
    // into the callback, which gives every page the same time stamp.
    Job.onNewPage = [this, &Job, Agora](int pagina) { ImprimirCabecalho(Job, pagina, Agora); };
    // The job belongs to the caller and outlives this call, while the callback holds this form's
    // pointer. The guard removes it on return and on an exception alike.
    auto esquecer = qScopeGuard([&Job] { Job.onNewPage = nullptr; });
    Job.open(ajustes);

    const TextJobStyle c17 = passo(17);
    // Stays false until some section has printed. If the line has no prefixes, the first section
    // that does have rows therefore also starts without a blank line.
    bool corpo = false;
    // Each section on its dataset, from its first row to its last; nothing when it has no rows. A
    // section after another begins with a blank line.
    const auto secao = [&](TKyZDataSet* ds, const std::function<void()>& titulo, const std::function<void()>& linha,
                           bool quebra) {
        // A detail dataset may still be closed when the print is asked for, so it is opened on
        // demand. It is left open afterwards.
        if (!ds->Active())
            ds->Open();
        if (ds->IsEmpty())
            return;
        // Keeps the bound grids from following the cursor while the loop walks the rows. It lasts
        // until the section ends, including an early exit by exception.
        DisabledControls quieto(*ds);
        if (corpo)
            ++Linha;
        corpo = true;
        // The title callback advances Linha itself, whereas the row callback must leave it alone:
        // the loop below moves it once per row, with or without the page check.
        titulo();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            linha();
            if (quebra)
                proximaLinhaQuebrando(Job);
            else
                ++Linha;
        }
    };
    // Prints a bold title and moves to the next row. Short titles are padded to eleven characters,
    // so VIA gets four blanks on each side; ITINERÁRIOS already has eleven and is passed with
    // false.
    const auto cabecalho = [&](const char* texto, bool centrado11) {
        const QString t = QString::fromUtf8(texto);
        Job.print(Linha++, 40, centrado11 ? PadCenter(t, 11) : t, SNegrito, {}, TextAlign::Center);
    };
    const auto tracos = [&] { Job.print(Linha++, 1, ReplicateChar(QLatin1Char('-'), 80)); };
    const auto texto = [](TKyZDataSet* ds, const char* campo) { return ds->FieldByName(campo).AsString(); };
    // Builds the two field names from the role: SeccInicial reads SeccInicial_Codigo and
    // SeccInicial_Nome and joins them with a dash. A role whose fields do not follow that pattern
    // cannot be used here.
    const auto codigoNome = [&](TKyZDataSet* ds, const char* prefixo) {
        const QString p = QString::fromLatin1(prefixo);
        return ds->FieldByName(p + QStringLiteral("_Codigo")).AsString() + QStringLiteral(" - ")
               + ds->FieldByName(p + QStringLiteral("_Nome")).AsString();
    };

    // The prefixes start at the body's first line, with no blank line before them.
    secao(
        dsPrefixo, [&] { cabecalho("PREFIXO", true); },
        [&] {
            Job.print(Linha, 1, QStringLiteral("Veículo: ") + texto(dsPrefixo, "TipoVeiculo_Id"), c17);
            Job.print(Linha, 10, QStringLiteral("Descrição do veículo: ") + texto(dsPrefixo, "TipoVeiculo_Descricao"),
                      c17);
            Job.print(Linha, 35, QStringLiteral("Categoria ZVD: ") + texto(dsPrefixo, "TipoVeiculo_CategoriaZVD"), c17);
            Job.print(Linha, 48, QStringLiteral("Prefixo: ") + texto(dsPrefixo, "Prefixo"), c17);
            Job.print(Linha, 63, QStringLiteral("Prefixo ANTT: ") + texto(dsPrefixo, "PrefixoANTT"), c17);
        },
        false);
    // Reads dsLinhaRota rather than cdsLinhaRota, the list the page edits.
    secao(
        dsLinhaRota, [&] { cabecalho("ROTA", true); },
        [&] {
            Job.print(Linha, 1, QStringLiteral("Rota: ") + texto(dsLinhaRota, "Rota_Descricao"), c17);
            Job.print(Linha, 25, QStringLiteral("Seccionamento inicial: ") + texto(dsLinhaRota, "SeccInicial_Nome"),
                      c17);
            Job.print(Linha, 55, QStringLiteral("Seccionamento final: ") + texto(dsLinhaRota, "SeccFinal_Nome"), c17);
        },
        false);
    secao(
        dsVia, [&] { cabecalho("VIA", true); }, [&] { Job.print(Linha, 1, codigoNome(dsVia, "Seccionamento"), c17); },
        false);
    if (!qryVigenciaTarifa->Active())
        qryVigenciaTarifa->Open();
    secao(
        dsItinerario,
        [&] {
            cabecalho("ITINERÁRIOS", false);
            tracos();
            Job.print(Linha, 1, QStringLiteral("Seccionamento inicial"), c17);
            // Only the last heading of a row advances Linha, which keeps the headings of that row
            // side by side. The state lines and resources follow the same pattern.
            Job.print(Linha++, 40, QStringLiteral("Seccionamento final"), c17);
            tracos();
        },
        [&] {
            Job.print(Linha, 1, codigoNome(dsItinerario, "SeccInicial"), c17);
            Job.print(Linha, 40, codigoNome(dsItinerario, "SeccFinal"), c17);
        },
        true);
    secao(
        dsEstadual,
        [&] {
            cabecalho("ESTADUAIS", true);
            Job.print(Linha, 1, QStringLiteral("Código"), c17);
            Job.print(Linha, 10, QStringLiteral("Origem"), c17);
            Job.print(Linha++, 35, QStringLiteral("Destino"), c17);
        },
        [&] {
            Job.print(Linha, 1, texto(dsEstadual, "LinhaRef_Codigo"), c17);
            Job.print(Linha, 10, texto(dsEstadual, "SeccInicial_Nome"), c17);
            Job.print(Linha, 35, texto(dsEstadual, "SeccFinal_Nome"), c17);
        },
        true);
    secao(
        dsRecurso,
        [&] {
            cabecalho("RECURSOS", true);
            tracos();
            Job.print(Linha, 1, QStringLiteral("Origem x Destino"), c17);
            Job.print(Linha, 30, QStringLiteral("Embarque x Desembarque"), c17);
            Job.print(Linha, 60, QStringLiteral("Tipo de tarifa"), c17);
            Job.print(Linha++, 70, QStringLiteral("Ativo?"), c17);
            tracos();
        },
        [&] {
            Job.print(Linha, 1, texto(dsRecurso, "OrigemDestino"), c17);
            Job.print(Linha, 30, texto(dsRecurso, "EmbarqueDesembarque"), c17);
            Job.print(Linha, 60, texto(dsRecurso, "TipoTarifa"), c17);
            // Only the value 1 prints Sim; everything else prints Não.
            Job.print(Linha, 70,
                      dsRecurso->FieldByName("Ativo").AsInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"),
                      c17);
        },
        true);
    Job.finish();
}

// ---- Kilometres and times, clone

void TFCadLinha::mniProcessarKmTempoClick()
{
    ProcessarKmTempo(Linha_Id());
}

// Id matters only for the first choice. From the menu it is the current line; after a clone it is
// the new line's id, so "Somente esta linha" then means the copy, even though the form may still
// show the source line.
void TFCadLinha::ProcessarKmTempo(int Id)
{
    // Settles pending edits before the regeneration reads the stored rows.
    VerificarSalvar();
    TKyRadioDlg escolha;
    escolha.setTitle(QStringLiteral("Atualizar km e tempos"));
    escolha.setItems({QStringLiteral("Somente esta linha"), QStringLiteral("Todas as linhas")});
    escolha.setItemEnabled(0, Linha_Id() != 0);
    escolha.setItemIndex(0);
    if (!escolha.Execute())
        return;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Gerando novos registros de km e tempos..."));
        // The index follows the order given to setItems, so both must change together.
        if (escolha.ItemIndex() == 0)
            ProcessarKmTempoLinha(*dsMestre->Connection(), Id);
        else
            ProcessarKmTempoTodasLinhas(*dsMestre->Connection());
        espera.Close();
    }
    // Runs for either choice, but not when the user cancels or the regeneration throws, since both
    // leave the method earlier.
    invalidarHorarios();
}

// Copies the current line under a code typed by the user, then hands the new id to
// ProcessarKmTempo. Declining the confirmation or cancelling the code leaves before anything is
// written.
void TFCadLinha::mniClonarLinhaClick()
{
    if (Linha_Id() == 0)
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    if (!ConfirmMsg(QStringLiteral("Deseja realmente clonar esta linha?")))
        return;
    TKyEditDlg entrada;
    entrada.setTitle(QStringLiteral("Código da linha"));
    entrada.setCaption(QStringLiteral("Informe o código da linha"));
    entrada.setEditWidth(75);
    // The code is limited to five characters, and blanks around it are trimmed before it reaches
    // ClonarLinha.
    entrada.setMaxLength(5);
    entrada.setRequired(true);
    entrada.setTrimText(true);
    if (!entrada.Execute())
        return;
    // Declared outside the block because the id is needed after the wait dialog is gone. If
    // ClonarLinha throws, neither the message nor the regeneration is reached.
    int nova = 0;
    {
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema clona esta linha..."));
        nova = ClonarLinha(*dsMestre->Connection(), Linha_Id(), entrada.Value());
        espera.Close();
    }
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
    ProcessarKmTempo(nova);
    InfoMsg(QStringLiteral("Operação concluída com sucesso."));
}

// ---- Deletion

void TFCadLinha::dsMestreBeforeDelete()
{
    // dsMestre's delete has opened the transaction: every delete below joins it, so a failure on
    // any row, or on the line itself, leaves every row where it was.
    ExcluirTudo({dsRecurso, dsEstadual, dsKmPiso});
    // Uses dsMestre's own connection, which is what places these deletes in the same transaction.
    // It runs after the resources, state lines and kilometres per floor, and before the
    // itineraries and stretches.
    ExcluirDerivadosLinha(*dsMestre->Connection(), Linha_Id());
    // The itineraries wait until this second group because the kilometres per floor removed above
    // belong to them. A new dependent dataset has to be placed in one of the two groups according
    // to which rows refer to it.
    TDataSetArray restantes{dsItinerario, dsLinhaRota, dsPrefixo, dsPracaPedagio, dsVia, dsAproveitamento};
    // Without the right, special itineraries stay, and the database refuses the line.
    if (DM->ActionList.Permitido("actPermitirCadastrarItinerariosEspeciais"))
        restantes.push_back(cdsItinerarioEspecial);
    // Special itineraries, when included, are last in the array.
    ExcluirTudo(restantes);
}
