// The schedule's operational sheet: the master data, then one section per child table of the
// registry's pages as they stand, in 80 columns with condensed data, shown in the text preview.

#include "Exception.h"
#include "Formats.h"
#include "KyDB.h"
#include "KyDateTime.h"
#include "KyMessages.h"
#include "KyNumberFormats.h"
#include "KyStrUtils.h"
#include "KyWaitDlg.h"
#include "TextPrint.h"
#include "uCadHorario.h"
#include "uRSImprimirZeos.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// Past this line the next title or row goes on a new page.
constexpr int KUltimaLinha = 60;
constexpr int KPrimeiraLinhaCorpo = 9;

// The rules are 80 characters at 10 per inch, which is 8 inches. At 17 per inch the same width
// holds 136 characters, so a section's column widths may add up to more than 80: the frequencies
// use 8 x 15 = 120.
const TextJobStyle SCondensado{.hasPitch = true, .cpi = 17};
const TextJobStyle SEstiloHorario{.hasPitch = true, .cpi = 10};
const TextJobStyle STitulo{.bold = true, .expanded = true};

// Only the value 1 prints "Sim"; zero and any other number print "Não".
QString SimNao(const Field& f)
{
    return f.AsInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

} // namespace

void TFCadHorario::mniImprimirClick()
{
    if (HorarioAtual() <= 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    TextJob job;
    {
        // The inner block ends the wait dialog's life before the preview opens, and also when
        // building the job throws.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Configurando impressão..."));
        // The time is taken once and passed in, so all pages of one print carry the same stamp,
        // however long the build takes.
        MontarImpressao(job, QDateTime::currentDateTime());
        espera.Close();
    }
    TextPreviewOptions opcoes;
    // The title is the one MontarImpressao gave to the job, so this has to follow it.
    opcoes.caption = job.settings().title;
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

// Builds the whole sheet into Job: it installs the page header handler, opens the job, prints the
// master block, then runs secao once per child table and finishes the job. The lambdas share the
// local line counter by reference, so the order of the calls is the order on paper.
void TFCadHorario::MontarImpressao(TextJob& Job, const QDateTime& Agora)
{
    TKyZDataSet* m = dsMestre;
    // Gives the text as the field displays it, with its formatting; valor, further down, gives the
    // plain string value instead.
    const auto texto = [](TKyZDataSet* ds, const char* campo) { return ds->FieldByName(campo).DisplayText(); };
    const auto codigoNome = [&](TKyZDataSet* ds, const char* prefixo) {
        const QString p = QString::fromLatin1(prefixo);
        return ds->FieldByName(p + QStringLiteral("_Codigo")).AsString() + QStringLiteral(" - ")
               + ds->FieldByName(p + QStringLiteral("_Nome")).AsString();
    };
    // The next free line of the page. Starting a page resets it, so code that may call Job.newPage
    // has to read it afterwards, not keep a copy.
    int linha = 1;

    TextJobSettings ajustes;
    QString hora = texto(m, "HoraSaida");
    // Only the digits of the time stay in the title: a departure shown as 08:30 gives
    // "_horario_0830".
    hora.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    ajustes.title = QStringLiteral("linha_") + m->FieldByName("Linha_Codigo").AsString() + QStringLiteral("_horario_")
                    + hora + QStringLiteral("_sentido_") + m->FieldByName("Sentido").AsString();
    // Repeats the schedule's header on a new page and puts the line counter back to the start of
    // the body. It reads the master's current record at that moment, so the master must not move
    // during the build.
    Job.onNewPage = [&](int pagina) {
        Job.print(1, 1,
                  QStringLiteral("Data hora impressão: ") + Agora.toString(QStringLiteral("dd/MM/yyyy"))
                      + QStringLiteral(" às ") + Agora.toString(QStringLiteral("HH:mm:ss")),
                  SCondensado);
        Job.print(1, 80, QStringLiteral("Página: ") + QString::number(pagina), SCondensado, {}, TextAlign::Right);
        Job.print(2, 40, QStringLiteral("ESQUEMA OPERACIONAL - HORÁRIOS"), STitulo, {}, TextAlign::Center);
        Job.print(3, 1, ReplicateChar(QLatin1Char('='), 80), SEstiloHorario);
        Job.print(4, 1,
                  QStringLiteral("Linha: ") + texto(m, "Linha_Codigo") + QStringLiteral(" - ")
                      + texto(m, "Linha_Descricao"),
                  SCondensado);
        Job.print(5, 1, QStringLiteral("Tipo: ") + texto(m, "Linha_Tipo"), SCondensado);
        Job.print(5, 30, QStringLiteral("Situação: ") + texto(m, "Situacao"), SCondensado);
        Job.print(5, 45, QStringLiteral("Sentido: ") + texto(m, "Sentido"), SCondensado);
        Job.print(6, 1, QStringLiteral("Serviço: ") + texto(m, "CodigoServico"), SCondensado);
        Job.print(6, 30,
                  QStringLiteral("Veículo: ") + texto(m, "TipoVeiculo_Id") + QStringLiteral(" - ")
                      + texto(m, "TipoVeiculo_Descricao"),
                  SCondensado);
        Job.print(7, 1, QStringLiteral("Hora saída: ") + texto(m, "HoraSaida"), SCondensado);
        Job.print(7, 30, QStringLiteral("Hora ref.: ") + texto(m, "HoraSaidaRef"), SCondensado);
        Job.print(7, 45, QStringLiteral("Seccionamento ref.: ") + codigoNome(m, "SeccRef"), SCondensado);
        Job.print(8, 1, ReplicateChar(QLatin1Char('-'), 80), SEstiloHorario);
        linha = KPrimeiraLinhaCorpo;
    };
    // The handler refers to locals of this method, while the job lives on in the caller for the
    // preview. Clearing it on every way out, exceptions included, keeps the job from calling into
    // variables that are gone.
    auto esquecer = qScopeGuard([&Job] { Job.onNewPage = nullptr; });
    Job.open(ajustes);

    const auto titulo = [&](const char* t) {
        if (linha > KUltimaLinha)
            Job.newPage();
        Job.print(linha, 40, QString::fromUtf8(t), STitulo, {}, TextAlign::Center);
        // One line is left blank under the title: printed at 20, it is followed by text at 22.
        linha += 2;
    };
    // Prints and advances without testing for the end of the page; the row loop in secao does that
    // test before calling it.
    const auto dados = [&](const QString& t) { Job.print(linha++, 1, t, SCondensado); };

    // The master block.
    titulo("EXTRAS PARA RODOVIÁRIO");
    // Cells of one printed row share the same line value, and only the last of them advances it
    // with linha++. A cell added at the end of a row has to take over that increment.
    Job.print(linha, 1,
              QStringLiteral("Vizo de poltrona: ") + texto(m, "VizoPoltrona_Id") + QStringLiteral(" - ")
                  + texto(m, "VizoPoltrona_Descricao"),
              SCondensado);
    Job.print(linha, 30, QStringLiteral("Poltronas: ") + texto(m, "VizoPoltrona_Poltronas"), SCondensado);
    Job.print(linha++, 45,
              QStringLiteral("Venda em multiplas tarifas? ") + m->FieldByName("VendaMultiplasTarifas").AsString(),
              SCondensado);
    Job.print(linha, 1, QStringLiteral("Venda? ") + SimNao(m->FieldByName("VendaPassagem")), SCondensado);
    Job.print(linha, 30, QStringLiteral("Venda melhor idade? ") + SimNao(m->FieldByName("VendaMelhorIdade")),
              SCondensado);
    Job.print(linha, 45, QStringLiteral("Intermediário? ") + SimNao(m->FieldByName("Intermediario")), SCondensado);
    // The minutes the reserves wait before expiring, as the master page shows them.
    Job.print(linha++, 60,
              QStringLiteral("Tempo de expiração? ") + MinutesToText(m->FieldByName("ExpirarReserva").AsInteger()),
              SCondensado);
    // Prints a pair of reference sections under its own title. The prefixes are completed with
    // _Id, _Codigo and _Nome; when the initial one has no id, neither the title nor the line is
    // printed, whatever the final one holds.
    const auto referencia = [&](const char* t, const char* inicial, const char* final) {
        if (m->FieldByName(QString::fromLatin1(inicial) + QStringLiteral("_Id")).IsNull())
            return;
        titulo(t);
        Job.print(linha, 1, QStringLiteral("Inicial: ") + codigoNome(m, inicial), SCondensado);
        Job.print(linha++, 30, QStringLiteral("Final: ") + codigoNome(m, final), SCondensado);
    };
    referencia("KM COMERCIAL", "SeccRefInicial", "SeccRefFinal");
    referencia("KM OPERACIONAL", "SeccKmOpInicial", "SeccKmOpFinal");

    // A section: its title, column header and rule, and a row per record, the header and rule
    // again at the top of every new page. Only the stops are printed without rows.
    struct Coluna {
        const char* rotulo;
        int largura; // 0: the rest of the line
    };
    // Prints one child table. The column list gives the headings and widths, and celulas returns
    // the texts of the current record in that same order. An empty table prints nothing unless
    // sempre is set.
    const auto secao = [&](TKyZDataSet* ds, const char* t, std::vector<Coluna> colunas, bool sempre,
                           const std::function<QStringList()>& celulas) {
        // Remembered before opening, so that the guard below can tell a dataset opened for the
        // print from one already in use.
        const bool aberto = ds->Active();
        if (!aberto)
            ds->Open();
        // What the print opened it closes; a page the user is on keeps its rows.
        auto fechar = qScopeGuard([&] {
            // The stops dataset is the exception: it stays open even when the print opened it. The
            // guard also covers the early return for an empty table.
            if (!aberto && ds != dsHorarioItem)
                ds->Close();
        });
        if (ds->IsEmpty() && !sempre)
            return;
        // Pads or cuts each text to its column, with no separator between columns. With a width of
        // 8, "AB12" gets four spaces and a text of ten characters loses its last two; one of
        // exactly eight touches the next column. A width of 0 leaves the text whole, so it suits
        // only the last column. The shorter of the two lists ends the row.
        const auto montar = [&](const QStringList& textos) {
            QString s;
            for (std::size_t i = 0; i < colunas.size() && i < std::size_t(textos.size()); ++i)
                s += colunas[i].largura > 0 ? PadRight(textos[int(i)], colunas[i].largura).left(colunas[i].largura)
                                            : textos[int(i)];
            return s;
        };
        QStringList cabecalho;
        for (const Coluna& c : colunas)
            cabecalho << QString::fromUtf8(c.rotulo);
        const auto cabecalhoERegua = [&] {
            dados(montar(cabecalho));
            Job.print(linha++, 1, ReplicateChar(QLatin1Char('-'), 80), SEstiloHorario);
        };
        titulo(t);
        cabecalhoERegua();
        // Keeps the screen's controls still during the walk and puts the user's record back
        // afterwards. Being declared after the closing guard, it is destroyed first, so the cursor
        // is restored while the dataset is still open.
        DisabledControls quieto(*ds, DisabledControls::RestoreCursor);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (linha > KUltimaLinha) {
                Job.newPage();
                cabecalhoERegua();
            }
            // celulas reads the record the dataset stands on, so it is called anew on each step of
            // the loop.
            dados(montar(celulas()));
        }
    };
    const auto km = [](TKyZDataSet* ds, const char* campo) { return FormatValue1(ds->FieldByName(campo).AsFloat()); };
    const auto minutos = [](TKyZDataSet* ds, const char* campo) {
        return MinutesToText(ds->FieldByName(campo).AsInteger());
    };
    const auto data = [](TKyZDataSet* ds, const char* campo) {
        const Field& f = ds->FieldByName(campo);
        // A null date prints as a blank cell, not as the date a zero value would give.
        return f.IsNull() ? QString() : DateToStr(f.AsDateTime());
    };
    const auto valor = [](TKyZDataSet* ds, const char* campo) { return ds->FieldByName(campo).AsString(); };

    // The one section called with sempre set: its title and headings appear even for a schedule
    // without stops.
    secao(dsHorarioItem, "SECCIONAMENTOS",
          {{"Código", 8},
           {"Nome", 25},
           {"Km Percurso", 14},
           {"Km Chegada", 14},
           {"Km Saída", 14},
           {"Km Total", 14},
           {"Tempo perc.", 14},
           {"Tempo cheg.", 14},
           {"Tempo saída", 14},
           {"Tempo total", 14}},
          true, [&] {
              TKyZDataSet* d = dsHorarioItem;
              // The ten cells follow the ten headings above by position only; a column inserted in
              // one list has to be inserted in the other.
              return QStringList{
                  valor(d, "Seccionamento_Codigo"), valor(d, "Seccionamento_Nome"),   km(d, "KmPercurso"),
                  km(d, "KmDesvioChegada"),         km(d, "KmDesvioSaida"),           km(d, "KmTotal"),
                  minutos(d, "TempoPercurso"),      minutos(d, "TempoDesvioChegada"), minutos(d, "TempoDesvioSaida"),
                  minutos(d, "TempoTotal")};
          });
    secao(dsHorarioKmTempo, "KM E TEMPOS", {{"Descrição", 0}}, false,
          [&] { return QStringList{valor(dsHorarioKmTempo, "Descricao")}; });
    secao(dsHorarioFrequencia, "FREQUÊNCIAS",
          {{"Domingo", 15},
           {"Segunda", 15},
           {"Terça", 15},
           {"Quarta", 15},
           {"Quinta", 15},
           {"Sexta", 15},
           {"Sábado", 15},
           {"Feriado", 15}},
          false, [&] {
              QStringList l;
              // The seven weekdays are flags printed as yes or no. The holiday column comes last
              // and prints its stored text, so it stays out of the loop.
              for (const char* dia : {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"})
                  l << SimNao(dsHorarioFrequencia->FieldByName(dia));
              return l << valor(dsHorarioFrequencia, "Feriado");
          });
    secao(dsHorarioData, "DATAS", {{"Data saída", 15}, {"Motivo", 0}}, false, [&] {
        return QStringList{data(dsHorarioData, "DataSaida"), valor(dsHorarioData, "Obs")};
    });
    secao(dsHorarioParalisacao, "PARALISAÇÕES", {{"Data inicial", 15}, {"Data final", 15}, {"Motivo", 0}}, false, [&] {
        TKyZDataSet* d = dsHorarioParalisacao;
        return QStringList{data(d, "DataInicial"), data(d, "DataFinal"), valor(d, "Obs")};
    });
    secao(dsHorarioRestricao, "RESTRIÇÕES",
          {{"Origem", 35}, {"Destino", 35}, {"Duração", 12}, {"Tipo", 15}, {"Ativa?", 10}, {"Geral?", 10}}, false, [&] {
              TKyZDataSet* d = dsHorarioRestricao;
              // Joins one end of the restriction into a single cell as "code - name / type". The
              // column is 35 wide, so a long name pushes the type out of the printed part.
              const auto ponta = [&](const char* prefixo, const char* tipo) {
                  return codigoNome(d, prefixo) + QStringLiteral(" / ") + valor(d, tipo);
              };
              return QStringList{ponta("Origem", "TipoInicial"),
                                 ponta("Destino", "TipoFinal"),
                                 texto(d, "Duracao"),
                                 valor(d, "Tipo"),
                                 SimNao(d->FieldByName("Ativa")),
                                 SimNao(d->FieldByName("BloquearAproveitamento"))};
          });
    secao(dsHorarioCota, "COTAS", {{"Código", 15}, {"Nome da agência", 0}}, false, [&] {
        return QStringList{valor(dsHorarioCota, "Agencia_Codigo"), valor(dsHorarioCota, "Agencia_Nome")};
    });
    secao(dsHorarioCamaMotorista, "CAMA MOTORISTA", {{"Nº da poltrona", 0}}, false,
          [&] { return QStringList{valor(dsHorarioCamaMotorista, "Poltrona")}; });
    secao(dsHorarioPoltronaEspecial, "POLTRONAS ESPECIAIS", {{"Quantidade", 25}, {"Tipo", 0}}, false, [&] {
        return QStringList{valor(dsHorarioPoltronaEspecial, "Quantidade"), valor(dsHorarioPoltronaEspecial, "Tipo")};
    });
    secao(dsHorarioVia, "VIA", {{"Código", 10}, {"Nome", 0}}, false, [&] {
        return QStringList{valor(dsHorarioVia, "Seccionamento_Codigo"), valor(dsHorarioVia, "Seccionamento_Nome")};
    });
    secao(dsHorarioSituacao, "SITUAÇÃO DO HORÁRIO",
          {{"Situação", 25},
           {"DataSituacao", 15},
           {"HoraSituacao", 15},
           {"Usuário", 35},
           {"Observação", 25},
           {"Bloqueio", 15}},
          false, [&] {
              TKyZDataSet* d = dsHorarioSituacao;
              // The date goes through the helper that leaves nulls blank, and the time through its
              // display text. The block type comes last, under "Bloqueio".
              return QStringList{valor(d, "Situacao"), data(d, "DataSituacao"), texto(d, "HoraSituacao"),
                                 valor(d, "Usuario"),  valor(d, "Obs"),         valor(d, "TipoBloqueio")};
          });
    // Comes after the last section, with the page handler still in place: the guard clears it only
    // when the method returns.
    Job.finish();
}
