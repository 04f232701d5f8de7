// The preview window's context can be replaced while the window lives (moved into
// another window) and goes with it: the renderer's buffer objects are deleted before the
// old context is, made again in the new one, and the picture stays the same.
#include <gtest/gtest.h>

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "preview/SegmentFile.h"
#include "preview/ViewDisp.h"
#include "preview/ViewState.h"

namespace orvane::app::testing {
namespace {

constexpr int kSize = 200;
constexpr GLuint kNamesLookedAt = 64;

int BufferObjects(QOpenGLContext& context) {
  QOpenGLFunctions* gl = context.functions();
  int count = 0;
  for (GLuint name = 1; name <= kNamesLookedAt; ++name) count += gl->glIsBuffer(name) ? 1 : 0;
  return count;
}

TEST(ViewDispContextTest, APreviewMovedToAnotherWindowDeletesItsBuffersAndDrawsTheSame) {
  if (!CViewDisp::WhyNoContext().isEmpty()) GTEST_SKIP() << "no OpenGL here";
  SegmentData data;
  data.header = {0, 0, -1, 40, 40, 1};
  ViewState view;

  QWidget first;
  first.resize(kSize, kSize);
  auto* preview = new CViewDisp(&first, data, view);
  preview->resize(kSize, kSize);
  first.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
  preview->grabFramebuffer();
  QOpenGLContext* oldContext = preview->context();
  ASSERT_NE(oldContext, nullptr);
  ASSERT_TRUE(preview->renderer().HasBufferObjects());
  // Qt's own objects, then the records' buffer with them.
  preview->makeCurrent();
  const int qtsOwn = BufferObjects(*oldContext);
  preview->doneCurrent();
  data.records = {{0, 0, 0.5f, 40, 40, 0.5f}, {0, 40, 0.5f, 40, 0, 0.5f}};
  ++data.revision;
  const QImage before = preview->grabFramebuffer();
  preview->makeCurrent();
  EXPECT_EQ(BufferObjects(*oldContext), qtsOwn + 1);
  preview->doneCurrent();

  // When the old context goes, the renderer has already deleted what it made there.
  int leftInOldContext = -1;
  QObject::connect(oldContext, &QOpenGLContext::aboutToBeDestroyed, [&] {
    preview->makeCurrent();
    if (QOpenGLContext::currentContext() == oldContext) {
      leftInOldContext = BufferObjects(*oldContext);
    }
    preview->doneCurrent();
  });
  QSignalSpy goes(oldContext, &QOpenGLContext::aboutToBeDestroyed);
  QWidget second;
  second.resize(kSize, kSize);
  preview->setParent(&second);
  preview->show();
  second.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
  const QImage after = preview->grabFramebuffer();
  EXPECT_EQ(goes.count(), 1);
  EXPECT_EQ(leftInOldContext, qtsOwn);
  EXPECT_TRUE(preview->renderer().HasBufferObjects());
  EXPECT_EQ(after.convertToFormat(QImage::Format_RGB32),
            before.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace orvane::app::testing
